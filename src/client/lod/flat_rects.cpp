#include "client/lod/flat_rects.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace bv::client::lod {
namespace {

/// The box on the ground of a triangle that faces up and lies flat; false for others and
/// for slivers with no width or depth.
bool FlatUpSpan(const Triangles& mesh, uint32_t t, Rect& out) {
    const Vector3 n = mesh.Normal(t);
    if (n.y <= kAxisFacing * n.Magnitude()) return false;
    const Vector3 a = mesh.Corner(t, 0);
    out = {a.x, a.x, a.z, a.z, a.y, Color::White()};
    for (int k = 0; k < 3; ++k) {
        const Vector3 c = mesh.Corner(t, k);
        if (c.y != a.y) return false;
        out.x0 = std::min(out.x0, c.x);
        out.x1 = std::max(out.x1, c.x);
        out.z0 = std::min(out.z0, c.z);
        out.z1 = std::max(out.z1, c.z);
    }
    return out.x1 > out.x0 && out.z1 > out.z0;
}

/// The corner of `r` (0 to 3 round it) the triangle lacks, when its corners are three of
/// the rectangle's; -1 otherwise.
int MissingCorner(const Triangles& mesh, uint32_t t, const Rect& r) {
    int used = 0;
    for (int k = 0; k < 3; ++k) {
        const Vector3 c = mesh.Corner(t, k);
        if ((c.x != r.x0 && c.x != r.x1) || (c.z != r.z0 && c.z != r.z1)) return -1;
        const int corner = c.x == r.x0 ? (c.z == r.z0 ? 0 : 1) : (c.z == r.z1 ? 2 : 3);
        used |= 1 << corner;
    }
    if (std::popcount(static_cast<unsigned>(used)) != 3) return -1;
    return std::countr_zero(static_cast<unsigned>(~used & 15));
}

/// The triangle's colour when its corners share one.
bool OneColor(const Triangles& mesh, uint32_t t, Color& color) {
    color = mesh.VertexColor(mesh.idx[t]);
    for (int k = 1; k < 3; ++k) {
        if (mesh.VertexColor(mesh.idx[t + static_cast<uint32_t>(k)]) != color) return false;
    }
    return true;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x0 == b.x0 && a.x1 == b.x1 && a.z0 == b.z0 && a.z1 == b.z1 && a.y == b.y &&
           a.color == b.color;
}

bool ColorLess(const Color& a, const Color& b) {
    if (a.r != b.r) return a.r < b.r;
    if (a.g != b.g) return a.g < b.g;
    if (a.b != b.b) return a.b < b.b;
    return a.a < b.a;
}

/// One pass of joining: along z (rectangles of the same x span) or along x (of the same z
/// span). Whether any were joined.
bool JoinAlong(std::vector<Rect>& rects, bool alongZ) {
    constexpr float kTouch = 1e-3f;
    auto sameKind = [](const Rect& a, const Rect& b) { return a.y == b.y && a.color == b.color; };
    auto span = [&](const Rect& r) {
        return alongZ ? std::pair(r.x0, r.x1) : std::pair(r.z0, r.z1);
    };
    auto from = [&](const Rect& r) { return alongZ ? r.z0 : r.x0; };
    std::sort(rects.begin(), rects.end(), [&](const Rect& a, const Rect& b) {
        if (a.y != b.y) return a.y < b.y;
        if (a.color != b.color) return ColorLess(a.color, b.color);
        if (span(a) != span(b)) return span(a) < span(b);
        return from(a) < from(b);
    });
    bool changed = false;
    std::vector<Rect> joined;
    for (const Rect& r : rects) {
        if (!joined.empty()) {
            Rect& last = joined.back();
            const float lastEnd = alongZ ? last.z1 : last.x1;
            if (sameKind(last, r) && span(last) == span(r) &&
                std::fabs(from(r) - lastEnd) <= kTouch) {
                (alongZ ? last.z1 : last.x1) = alongZ ? r.z1 : r.x1;
                changed = true;
                continue;
            }
        }
        joined.push_back(r);
    }
    rects.swap(joined);
    return changed;
}

}  // namespace

bool HalfRect(const Triangles& mesh, uint32_t t, Rect& out, int& missing) {
    if (!FlatUpSpan(mesh, t, out)) return false;
    missing = MissingCorner(mesh, t, out);
    return missing >= 0 && OneColor(mesh, t, out.color);
}

void MergeRects(std::vector<Rect>& rects) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (const bool alongZ : {true, false}) changed = JoinAlong(rects, alongZ) || changed;
    }
}

void RectHalves::Offer(uint32_t t, int missing, const Rect& r, std::vector<Rect>& whole) {
    // Its other half lacks the opposite corner.
    const GridKey key{Bits(r.x0) << 32 | Bits(r.x1), Bits(r.z0) << 32 | Bits(r.z1), Bits(r.y),
                      missing & 1};
    std::vector<Half>& waiting = halves_[key];
    auto other = std::find_if(waiting.begin(), waiting.end(), [&](const Half& h) {
        return h.missing == (missing ^ 2) && SameRect(h.rect, r);
    });
    if (other != waiting.end()) {
        whole.push_back(r);
        waiting.erase(other);
    } else {
        waiting.push_back({t, missing, r});
    }
}

}  // namespace bv::client::lod
