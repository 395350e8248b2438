/*
 * Answers nearest-hit ray queries against the Bullet world. Raycast refuses unusable input, syncs
 * the world, then runs the ray with a callback that maps each Bullet hit back to a Collider,
 * filters it and keeps the closest. The winning fraction of the ray is finally turned into
 * distance, point and normal for the caller.
 */
#include "platform/physics.h"

#include <algorithm>

#include "platform/bullet_math.h"
#include "platform/collider.h"
#include "platform/game_object.h"
#include "platform/physics_world.h"

namespace bv {
namespace {

// Bullet loses precision on very long rays; the city is far smaller.
constexpr float kMaxRayLength = 100000.0f;

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const PhysicsWorld& world, int layerMask, bool hitTriggers)
        : world_(world), layerMask_(layerMask), hitTriggers_(hitTriggers) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Parts of a compound body report their index as the "triangle".
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world_.ColliderOf(r.m_collisionObject, child);
        // Returning the fraction unchanged leaves the ray at its present reach, so a filtered
        // volume does not hide what lies behind it.
        if (!c || (c->IsTrigger() && !hitTriggers_)) return m_closestHitFraction;
        const GameObject* go = c->GetGameObject();
        if (!(layerMask_ & (1 << go->Layer())) || go->IsDestroying()) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() *
                                     r.m_hitNormalLocal;
        collider = c;
        return r.m_hitFraction;
    }

    btVector3 normal;
    // Null means nothing passed the filters; normal has meaning only once this is set.
    Collider* collider = nullptr;

private:
    const PhysicsWorld& world_;
    int layerMask_;
    bool hitTriggers_;
};

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                      int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* world = PhysicsWorld::Find();
    Vector3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!world || dir == Vector3::Zero() || !(maxDistance > 0.0f)) return false;
    // Also turns the default infinite distance into a finite end point.
    float length = std::min(maxDistance, kMaxRayLength);
    world->Sync();
    RayCallback cb(*world, layerMask, triggers == QueryTriggerInteraction::Collide);
    world->BulletWorld().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    if (!cb.collider) return false;
    if (hit) {
        // The fraction is relative to the clamped length: 0.25 of a 40 m ray gives 10 m.
        hit->distance = cb.m_closestHitFraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = FromBt(cb.normal).Normalized();
        hit->collider = cb.collider;
        hit->rigidbody = cb.collider->AttachedRigidbody();
    }
    return true;
}

}  // namespace bv
