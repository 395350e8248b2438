#include "client/lod/ground_cover.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bv::client::lod {
namespace {

/// Sums of the area covered and of its middle, strip by strip.
struct Area {
    double area = 0.0, mx = 0.0, mz = 0.0;
};

/// Adds the strip between x0 and x1, covered by the union of `spans` along z (sorted).
void AddStrip(float x0, float x1, const std::vector<std::pair<float, float>>& spans, Area& sum) {
    const float mid = (x0 + x1) * 0.5f;
    float from = -INFINITY, to = -INFINITY;
    auto add = [&] {
        if (to <= from) return;
        const double a = static_cast<double>(x1 - x0) * (to - from);
        sum.area += a;
        sum.mx += a * mid;
        sum.mz += a * (from + to) * 0.5;
    };
    for (auto [z0, z1] : spans) {
        if (z0 > to) {
            add();
            from = z0;
        }
        to = std::max(to, z1);
    }
    add();
}

}  // namespace

Cover CoverOf(const Group& g, const std::vector<Piece>& pieces) {
    // Strips between the pieces' edges along x, each covered by the union of the pieces'
    // spans along z.
    std::vector<float> xs;
    for (uint32_t p : g.pieces)
        xs.insert(xs.end(), {pieces[p].bounds.min.x, pieces[p].bounds.max.x});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Area sum;
    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        const float x0 = xs[i], x1 = xs[i + 1], mid = (x0 + x1) * 0.5f;
        spans.clear();
        for (uint32_t p : g.pieces) {
            const Bounds& b = pieces[p].bounds;
            if (b.min.x <= mid && b.max.x >= mid) spans.emplace_back(b.min.z, b.max.z);
        }
        std::sort(spans.begin(), spans.end());
        AddStrip(x0, x1, spans, sum);
    }
    const Vector3 size = g.bounds.Size();
    const double ground = static_cast<double>(size.x) * size.z;
    if (sum.area <= 0.0 || ground <= 0.0) return {1.0f, g.bounds.Center().x, g.bounds.Center().z};
    return {static_cast<float>(std::min(1.0, sum.area / ground)),
            static_cast<float>(sum.mx / sum.area), static_cast<float>(sum.mz / sum.area)};
}

Bounds Footprint(const Group& g, const Cover& cover) {
    const Bounds& b = g.bounds;
    const Vector3 size = b.Size();
    const float k = std::sqrt(cover.share);
    const float hx = size.x * k * 0.5f, hz = size.z * k * 0.5f;
    const float mx = std::clamp(cover.x, b.min.x + hx, b.max.x - hx);
    const float mz = std::clamp(cover.z, b.min.z + hz, b.max.z - hz);
    return {{mx - hx, b.min.y, mz - hz}, {mx + hx, b.max.y, mz + hz}};
}

}  // namespace bv::client::lod
