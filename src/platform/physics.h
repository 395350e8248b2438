#pragma once
// Scene queries and world settings, as game code reaches them.

#include <limits>

#include "platform/math.h"

namespace bv {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
};

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
public:
    static constexpr int kAllLayers = ~0;
    /// Game-time gravity for every body that uses gravity, in m/s^2. Back to the default
    /// when the engine that ran the world ends.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    /// Nearest collider on a layer in `layerMask` hit by the ray within `maxDistance`.
    /// Rays starting inside a volume do not hit it. Triggers are skipped unless asked for.
    static bool Raycast(Vector3 origin, Vector3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        RaycastHit* hit = nullptr, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
};

}  // namespace bv
