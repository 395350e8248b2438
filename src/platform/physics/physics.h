#pragma once
// Scene queries and world settings, as game code reaches them.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/math.h"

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
    /// Every collider the ray crosses, nearest first, with the same rules as Raycast.
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction,
        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    /// Objects on these two layers (0-31) pass through each other and hear nothing of each
    /// other. Pairs already touching keep pushing until they part; their callbacks stop at
    /// once. Back to "everything collides" when the engine that ran the world ends.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool LayersCollide(int layer1, int layer2) {
        return (layerMasks_[layer1 & 31] >> (layer2 & 31)) & 1u;
    }
    static void ResetLayerCollisions();

private:
    /// Row `a`, bit `b`: whether layers a and b collide. Kept symmetric.
    static inline uint32_t layerMasks_[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                              ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                                              ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
};

}  // namespace bv
