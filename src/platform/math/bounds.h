#pragma once
// An axis-aligned box, for culling and for sizing shadows.

#include <algorithm>

#include "platform/math/math.h"
#include "platform/math/matrix.h"

namespace bv {

struct Bounds {
    Vector3 min{0.0f, 0.0f, 0.0f};
    Vector3 max{0.0f, 0.0f, 0.0f};

    static Bounds FromCenterSize(Vector3 center, Vector3 size) {
        return {center - size * 0.5f, center + size * 0.5f};
    }
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return max - min; }
    Vector3 Extents() const { return Size() * 0.5f; }

    void Encapsulate(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    bool Contains(Vector3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    /// The point of the box nearest to `p` (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const {
        return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y),
                std::clamp(p.z, min.z, max.z)};
    }
    /// Squared distance from `p` to the nearest point of the box (0 inside).
    float SqrDistance(Vector3 p) const {
        float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
        float dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
        float dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
        return dx * dx + dy * dy + dz * dz;
    }
    /// The box around this box after `m` (exact for the corners, so a little loose).
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 c = m.MultiplyPoint3x4(Center());
        Vector3 e = Extents();
        Vector3 r{std::fabs(m(0, 0)) * e.x + std::fabs(m(0, 1)) * e.y + std::fabs(m(0, 2)) * e.z,
                  std::fabs(m(1, 0)) * e.x + std::fabs(m(1, 1)) * e.y + std::fabs(m(1, 2)) * e.z,
                  std::fabs(m(2, 0)) * e.x + std::fabs(m(2, 1)) * e.y + std::fabs(m(2, 2)) * e.z};
        return {c - r, c + r};
    }
};

}  // namespace bv
