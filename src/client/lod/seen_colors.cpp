#include "client/lod/seen_colors.h"

#include <algorithm>
#include <cmath>

namespace bv::client::lod {
namespace {

/// Points per side of a face looked at for its colour.
constexpr int kColorSamples = 4;

struct ColorSum {
    float r = 0, g = 0, b = 0, a = 0, weight = 0;
    void Add(Color c, float w) {
        r += c.r * w;
        g += c.g * w;
        b += c.b * w;
        a += c.a * w;
        weight += w;
    }
    Color Mean() const { return {r / weight, g / weight, b / weight, a / weight}; }
};

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

/// Looking along `axis` (toward its low end when `sign` is 1) across `u` and up `v`.
struct View {
    int axis;
    float sign;
    int u, v;
};

/// The triangles turned to the viewer, and their mean colour by area.
std::vector<uint32_t> TurnedTo(const Triangles& mesh, const std::vector<uint32_t>& tris,
                               const View& view, ColorSum& facing) {
    std::vector<uint32_t> turned;
    for (uint32_t t : tris) {
        const Vector3 n = mesh.Normal(t);
        const float area = n.Magnitude();
        if (Axis(n, view.axis) * view.sign <= kWallFacing * area) continue;
        turned.push_back(t);
        facing.Add(mesh.ColorOf(t), area);
    }
    return turned;
}

/// The nearest of `turned` to the viewer at (su, sv), or ~0u where none is.
uint32_t NearestAt(const Triangles& mesh, const std::vector<uint32_t>& turned, const View& view,
                   float su, float sv) {
    const int u = view.u, v = view.v, axis = view.axis;
    float nearest = -INFINITY;
    uint32_t hit = ~0u;
    for (uint32_t t : turned) {
        const Vector3 a = mesh.Corner(t, 0), b = mesh.Corner(t, 1), c = mesh.Corner(t, 2);
        const float au = Axis(a, u), av = Axis(a, v);
        const float bu = Axis(b, u) - au, bv = Axis(b, v) - av;
        const float cu = Axis(c, u) - au, cv = Axis(c, v) - av;
        const float det = bu * cv - cu * bv;
        if (std::fabs(det) < 1e-8f) continue;
        const float pu = su - au, pv = sv - av;
        const float wb = (pu * cv - cu * pv) / det, wc = (bu * pv - pu * bv) / det;
        if (wb < 0.0f || wc < 0.0f || wb + wc > 1.0f) continue;
        const float depth = view.sign * (Axis(a, axis) + wb * (Axis(b, axis) - Axis(a, axis)) +
                                         wc * (Axis(c, axis) - Axis(a, axis)));
        if (depth > nearest) {
            nearest = depth;
            hit = t;
        }
    }
    return hit;
}

/// Colours that run straight from the bottom edge to the top one have `low` and `high` for
/// their means over the two halves; the colours at the edges.
Seen Edges(Color low, Color high, Color mean) {
    auto edge = [](Color from, Color to) {
        auto c = [](float x, float y) { return std::clamp(x - (y - x) * 0.5f, 0.0f, 1.0f); };
        return Color(c(from.r, to.r), c(from.g, to.g), c(from.b, to.b), c(from.a, to.a));
    };
    return {edge(low, high), edge(high, low), mean};
}

}  // namespace

Seen SeenFrom(const Triangles& mesh, const std::vector<uint32_t>& tris, const Bounds& bounds,
              int axis, bool fromHigh, int u, int v, Color fallback) {
    const View view{axis, fromHigh ? 1.0f : -1.0f, u, v};
    ColorSum halves[2], all, facing;
    const std::vector<uint32_t> turned = TurnedTo(mesh, tris, view, facing);
    const float u0 = Axis(bounds.min, u), v0 = Axis(bounds.min, v);
    const float du = Axis(bounds.max, u) - u0, dv = Axis(bounds.max, v) - v0;
    for (int j = 0; j < kColorSamples; ++j) {
        for (int i = 0; i < kColorSamples; ++i) {
            const float su = u0 + du * (static_cast<float>(i) + 0.5f) / kColorSamples;
            const float sv = v0 + dv * (static_cast<float>(j) + 0.5f) / kColorSamples;
            const uint32_t hit = NearestAt(mesh, turned, view, su, sv);
            if (hit == ~0u) continue;
            const Color c = mesh.ColorOf(hit);
            halves[2 * j >= kColorSamples].Add(c, 1.0f);
            all.Add(c, 1.0f);
        }
    }
    if (all.weight <= 0.0f) {
        const Color c = facing.weight > 0.0f ? facing.Mean() : fallback;
        return {c, c, c};
    }
    const Color low = halves[0].weight > 0.0f ? halves[0].Mean() : halves[1].Mean();
    const Color high = halves[1].weight > 0.0f ? halves[1].Mean() : low;
    return Edges(low, high, all.Mean());
}

}  // namespace bv::client::lod
