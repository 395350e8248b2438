#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletCollisionCommon.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace bv {
namespace {

// Bullet loses precision on very long rays; the city is far smaller.
constexpr float kMaxRayLength = 100000.0f;

// Where the ray from `from` to `to` (local to a box of these half extents) enters the box,
// as a share of the ray, with the face's outward normal. A ray that starts inside does not
// hit, as with every other shape.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btVector3& half,
                  btScalar& share, btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = 0.0f;
    btScalar leave = 1.0f;
    int axis = -1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(from[i]) > half[i]) inside = false;
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(from[i]) > half[i]) return false;
            continue;
        }
        btScalar a = (-half[i] - from[i]) / d[i];
        btScalar b = (half[i] - from[i]) / d[i];
        if (a > b) std::swap(a, b);
        if (a > enter) {
            enter = a;
            axis = i;
        }
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    if (inside || axis < 0) return false;
    share = enter;
    normal = btVector3(0, 0, 0);
    normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Gathers the hits that pass the layer and trigger rules: the nearest only, or all of them.
// Boxes, alone or as parts of a body, are hit exactly here: Bullet's own convex ray test
// misses long thin boxes (strips of land, runways) or lands a metre off on them, which
// wheels resting on their rays cannot live with. Other shapes go through Bullet.
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const PhysicsWorld& world, int layerMask, bool hitTriggers, bool keepAll,
                const btVector3& from, const btVector3& to)
        : world_(world),
          layerMask_(layerMask),
          hitTriggers_(hitTriggers),
          keepAll_(keepAll),
          from_(from),
          to_(to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!RayResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        auto* self = const_cast<RayCallback*>(this);
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            self->HitBox(object, static_cast<const btBoxShape*>(shape), pose, -1);
            return false;
        }
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return true;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        }
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            self->HitBox(object, static_cast<const btBoxShape*>(compound->getChildShape(i)),
                         pose * compound->getChildTransform(i), i);
        }
        return false;
    }

    struct Hit {
        float fraction;
        btVector3 normal;
        Collider* collider;
    };

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // Parts of a compound body report their index as the "triangle".
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world_.ColliderOf(r.m_collisionObject, child);
        if (!c || (c->IsTrigger() && !hitTriggers_)) return m_closestHitFraction;
        const GameObject* go = c->GetGameObject();
        if (!(layerMask_ & (1 << go->Layer())) || go->IsDestroying()) return m_closestHitFraction;
        if (!keepAll_ && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorld ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        if (keepAll_) {
            hits.push_back({r.m_hitFraction, normal, c});
            return m_closestHitFraction;  // stays 1: keep looking along the whole ray
        }
        m_closestHitFraction = r.m_hitFraction;
        hits.assign(1, {r.m_hitFraction, normal, c});
        return r.m_hitFraction;
    }

    std::vector<Hit> hits;

private:
    void HitBox(const btCollisionObject* object, const btBoxShape* box, const btTransform& pose,
                int child) {
        btScalar share = 0.0f;
        btVector3 normal;
        if (!RayEntersBox(pose.invXform(from_), pose.invXform(to_), box->getHalfExtentsWithMargin(),
                          share, normal)) {
            return;
        }
        btCollisionWorld::LocalShapeInfo part{-1, child};
        btCollisionWorld::LocalRayResult r(object, child >= 0 ? &part : nullptr,
                                           pose.getBasis() * normal, share);
        addSingleResult(r, true);
    }

    const PhysicsWorld& world_;
    int layerMask_;
    bool hitTriggers_;
    bool keepAll_;
    btVector3 from_;
    btVector3 to_;
};

bool ValidLayer(int layer) {
    if (layer >= 0 && layer < GameObject::kLayerCount) return true;
    Log::Error("A layer must be between 0 and 31: " + std::to_string(layer));
    return false;
}

// Casts the ray; an empty list when there is no world, no direction or no distance.
std::vector<RaycastHit> Cast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers, bool keepAll) {
    std::vector<RaycastHit> out;
    PhysicsWorld* world = PhysicsWorld::Find();
    Vector3 dir = direction.Normalized();
    if (!world || dir == Vector3::Zero() || !(maxDistance > 0.0f)) return out;
    float length = std::min(maxDistance, kMaxRayLength);
    world->Sync();
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(*world, layerMask, triggers == QueryTriggerInteraction::Collide, keepAll, from,
                   to);
    world->BulletWorld().rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
                  return a.fraction < b.fraction;
              });
    for (const RayCallback::Hit& h : cb.hits) {
        RaycastHit hit;
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = FromBt(h.normal).Normalized();
        hit.collider = h.collider;
        hit.rigidbody = h.collider->AttachedRigidbody();
        out.push_back(hit);
    }
    return out;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                      int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits = Cast(origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return false;
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    return Cast(origin, direction, maxDistance, layerMask, triggers, true);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto set = [&](int row, int bit) {
        uint32_t b = 1u << bit;
        layerMasks_[row] = ignore ? (layerMasks_[row] & ~b) : (layerMasks_[row] | b);
    };
    set(layer1, layer2);
    set(layer2, layer1);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return !LayersCollide(layer1, layer2);
}

void Physics::ResetLayerCollisions() {
    for (uint32_t& row : layerMasks_) row = ~0u;
}

}  // namespace bv
