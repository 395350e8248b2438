#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bv {
namespace {

// Broadphase groups. Scenery never pairs with scenery, kinematic bodies do not pair with
// scenery or with each other (nothing would be reported), triggers pair with anything that
// has a body.
constexpr int kGroupDynamic = 1;
constexpr int kGroupKinematic = 2;
constexpr int kGroupStaticSolid = 4;
constexpr int kGroupStaticTrigger = 8;
constexpr int kGroupBodyTrigger = 16;
constexpr int kMaskAll =
    kGroupDynamic | kGroupKinematic | kGroupStaticSolid | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr int kMaskStaticSolid = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;

// What a Bullet object's user pointer holds.
constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;

// Unity-style drag scales the velocity by 1 / (1 + drag * dt) each step; Bullet damps by
// (1 - c)^dt. This is the c that gives the same factor.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// The layer a Bullet object answers to: its collider's object, or its body's object.
int LayerOf(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kOwnerCollider:
            return static_cast<const Collider*>(o->getUserPointer())->GetGameObject()->Layer();
        case kOwnerBody:
            return static_cast<const Rigidbody*>(o->getUserPointer())->GetGameObject()->Layer();
        default:
            return 0;
    }
}

// Bullet's own group test, then the layer collision matrix.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        return Physics::LayersCollide(LayerOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                                      LayerOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }
};

void PoseOf(const Collider& c, Vector3& pos, Quaternion& rot) {
    const Transform& t = c.GetTransform();
    rot = t.Rotation();
    pos = t.Position() + rot * Vector3::Scale(c.Center(), t.LossyScale());
}

}  // namespace

struct PhysicsWorld::Bullet {
    LayerFilter layers;  // outlives the world that calls it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
    // Scenery is placed once; only moving things need their boxes refreshed each step.
    bt_->world.setForceUpdateAllAabbs(false);
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->layers);
    bt_->world.setGravity(btVector3(0, 0, 0));  // each body carries its own gravity
    gravity_ = Physics::gravity;
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave first (the engine ends them before its systems); anything still
    // here is let go without callbacks.
    while (!colliders_.empty()) Remove(*colliders_.back(), true);
    while (!bodies_.empty()) Remove(*bodies_.back());
    Physics::gravity = Physics::kDefaultGravity;
    Physics::ResetLayerCollisions();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().GetOrAddSystem<PhysicsWorld>(); }

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return bt_->world; }

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<PhysicsWorld>() : nullptr;
}

Rigidbody* PhysicsWorld::BodyFor(const Collider& c) {
    for (GameObject* o = c.GetGameObject(); o; o = o->Parent()) {
        for (const auto& comp : o->Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->world_) return rb;
        }
    }
    return nullptr;
}

bool PhysicsWorld::AcceptFinite(const char* kind, const Behaviour& who, bool finite,
                                const char* what) {
    if (!finite) {
        Log::Error(std::string(kind) + " on \"" + who.GetGameObject()->Name() + "\": " + what +
                   " is not a finite number; ignored");
    }
    return finite;
}

// --- registration -----------------------------------------------------------------------

template <class T>
void PhysicsWorld::Unlist(std::vector<T*>& list, T& item) {
    T* last = list.back();
    list[static_cast<size_t>(item.slot_)] = last;
    last->slot_ = item.slot_;
    list.pop_back();
    item.world_ = nullptr;
    item.slot_ = -1;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.world_ == this) return;
    c.world_ = this;
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    MarkDirty(c);
}

void PhysicsWorld::Remove(Collider& c, bool silent) {
    if (c.world_ != this) return;
    // Exits are addressed while the collider still knows its body.
    contacts_.Forget(c, silent || tearingDown_);
    Detach(c);
    Unlist(colliders_, c);
    c.dirty_ = false;
    if (!silent) contacts_.Deliver();
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (c.world_ != this || c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.emplace_back(&c);
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.world_ == this) return;
    rb.world_ = this;
    rb.slot_ = static_cast<int>(bodies_.size());
    rb.synced_ = false;
    bodies_.push_back(&rb);
    MarkDirty(rb);
    // Colliders below may have been scenery or part of a body further up until now.
    for (Collider* c : rb.GetGameObject()->GetComponentsInChildren<Collider>()) MarkDirty(*c);
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (rb.world_ != this) return;
    if (rb.inWorld_) bt_->world.removeRigidBody(rb.body_.get());
    rb.inWorld_ = false;
    std::vector<Collider*> riders = rb.attached_;
    for (Collider* c : riders) {
        Detach(*c);
        MarkDirty(*c);  // they become scenery or join a body further up
    }
    rb.attached_.clear();
    rb.solids_.clear();
    Unlist(bodies_, rb);
    rb.shapeDirty_ = false;
}

void PhysicsWorld::MarkDirty(Rigidbody& rb) {
    if (rb.world_ != this || rb.shapeDirty_) return;
    rb.shapeDirty_ = true;
    dirtyBodies_.emplace_back(&rb);
}

void PhysicsWorld::MovedStatic(Collider& c) {
    if (c.world_ != this || c.dirty_) return;
    if (c.object_) {
        PlaceOwnObject(c);
    } else if (c.body_) {
        MarkDirty(*c.body_);  // a part moved within its body
    }
}

// --- attachment -------------------------------------------------------------------------

void PhysicsWorld::Resolve() {
    for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
        Collider* c = dirtyColliders_[i].Get();
        if (!c || c->world_ != this || !c->dirty_) continue;
        c->dirty_ = false;
        Detach(*c);
        Attach(*c);
    }
    dirtyColliders_.clear();
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* rb = dirtyBodies_[i].Get();
        if (rb && rb->world_ == this && rb->shapeDirty_) Rebuild(*rb);
    }
    dirtyBodies_.clear();
}

void PhysicsWorld::Attach(Collider& c) {
    Rigidbody* rb = BodyFor(c);
    c.body_ = rb;
    if (rb) rb->attached_.push_back(&c);
    if (rb && !c.isTrigger_) {
        MarkDirty(*rb);  // a solid part of the body's compound
        return;
    }
    c.shape_ = c.MakeShape(c.GetTransform().LossyScale());
    c.object_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object_;
    o.setCollisionShape(c.shape_.get());
    o.setUserPointer(&c);
    o.setUserIndex(kOwnerCollider);
    int flags = c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    int group = 0;
    int mask = 0;
    if (rb) {
        // A trigger riding on a body: moved with it each step.
        group = kGroupBodyTrigger;
        mask = kMaskAll;
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        group = c.isTrigger_ ? kGroupStaticTrigger : kGroupStaticSolid;
        mask = c.isTrigger_ ? kMaskStaticTrigger : kMaskStaticSolid;
        o.setActivationState(ISLAND_SLEEPING);  // scenery never wakes a pair by itself
    }
    o.setCollisionFlags(flags);
    Vector3 pos;
    Quaternion rot;
    PoseOf(c, pos, rot);
    o.setWorldTransform(ToBt(pos, rot));
    bt_->world.addCollisionObject(&o, group, mask);
}

void PhysicsWorld::Detach(Collider& c) {
    bool solidPart = c.body_ && !c.object_;
    if (c.object_) {
        bt_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
        c.shape_.reset();
    }
    if (Rigidbody* rb = c.body_) {
        auto& riders = rb->attached_;
        riders.erase(std::remove(riders.begin(), riders.end(), &c), riders.end());
        if (solidPart) {
            auto slot = static_cast<size_t>(c.child_);
            if (c.child_ >= 0 && slot < rb->solids_.size() && rb->solids_[slot] == &c) {
                rb->solids_[slot] = nullptr;
            }
            MarkDirty(*rb);
        }
    }
    c.body_ = nullptr;
    c.child_ = -1;
}

void PhysicsWorld::PlaceOwnObject(Collider& c) {
    Vector3 pos;
    Quaternion rot;
    PoseOf(c, pos, rot);
    c.object_->setWorldTransform(ToBt(pos, rot));
    bt_->world.updateSingleAabb(c.object_.get());
}

void PhysicsWorld::Rebuild(Rigidbody& rb) {
    rb.shapeDirty_ = false;
    btRigidBody& body = *rb.body_;
    body.setUserPointer(&rb);
    body.setUserIndex(kOwnerBody);
    if (rb.inWorld_) bt_->world.removeRigidBody(&body);
    rb.inWorld_ = false;

    rb.solids_.clear();
    for (Collider* c : rb.attached_) {
        if (!c->object_) rb.solids_.push_back(c);
    }
    body.setCollisionShape(Rigidbody::EmptyShape());
    rb.childShapes_.clear();
    rb.shape_.reset();
    const Transform& t = rb.GetTransform();
    Vector3 bodyPos = t.Position();
    Quaternion bodyRot = t.Rotation();
    if (rb.solids_.size() == 1 && rb.solids_[0]->GetGameObject() == rb.GetGameObject() &&
        rb.solids_[0]->Center() == Vector3::Zero()) {
        rb.shape_ = rb.solids_[0]->MakeShape(t.LossyScale());
        rb.solids_[0]->child_ = 0;
    } else if (!rb.solids_.empty()) {
        auto compound = std::make_unique<btCompoundShape>(rb.solids_.size() > 8);
        Quaternion toBody = bodyRot.Inverse();
        for (size_t i = 0; i < rb.solids_.size(); ++i) {
            Collider& c = *rb.solids_[i];
            Vector3 pos;
            Quaternion rot;
            PoseOf(c, pos, rot);
            auto part = c.MakeShape(c.GetTransform().LossyScale());
            compound->addChildShape(ToBt(toBody * (pos - bodyPos), (toBody * rot).Normalized()),
                                    part.get());
            rb.childShapes_.push_back(std::move(part));
            c.child_ = static_cast<int>(i);
        }
        rb.shape_ = std::move(compound);
    }
    if (rb.shape_) body.setCollisionShape(rb.shape_.get());
    rb.ApplyMassProps();
    rb.ApplyFactors();
    rb.ApplyGravity();
    if (!rb.synced_) {
        btTransform pose = ToBt(bodyPos, bodyRot);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        rb.syncedPosition_ = bodyPos;
        rb.syncedRotation_ = bodyRot;
        rb.synced_ = true;
    }
    int group = rb.isKinematic_ ? kGroupKinematic : kGroupDynamic;
    int mask = rb.solids_.empty() ? 0 : (rb.isKinematic_ ? kMaskKinematic : kMaskAll);
    bt_->world.addRigidBody(&body, group, mask);
    body.forceActivationState(DISABLE_DEACTIVATION);
    rb.inWorld_ = true;
}

// --- stepping ---------------------------------------------------------------------------

void PhysicsWorld::Sync() {
    Resolve();
    PushPoses(0.0f, true);
}

void PhysicsWorld::RemoveDestroying() {
    // A body marked for destruction stops moving and touching at once. Scenery that is
    // going merely stops reporting (see CollectContacts): walking every static collider each
    // step would cost more than the step itself in a city.
    doomedColliders_.clear();
    doomedBodies_.clear();
    for (Rigidbody* rb : bodies_) {
        if (!rb->GetGameObject()->IsDestroying()) continue;
        doomedBodies_.emplace_back(rb);
        for (Collider* c : rb->attached_) doomedColliders_.emplace_back(c);
    }
    for (auto& ref : doomedColliders_) {
        if (Collider* c = ref.Get()) Remove(*c);
    }
    for (auto& ref : doomedBodies_) {
        if (Rigidbody* rb = ref.Get()) Remove(*rb);
    }
}

void PhysicsWorld::PushPoses(float dt, bool refreshAabbs) {
    if (!(gravity_ == Physics::gravity)) {
        gravity_ = Physics::gravity;
        for (Rigidbody* rb : bodies_) rb->ApplyGravity();
    }
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_) continue;
        btRigidBody& body = *rb->body_;
        Transform& t = rb->GetTransform();
        if (dt > 0.0f) {
            // Moves asked for since the last step happen in this one.
            if (rb->hasMovePosition_) t.SetPosition(rb->movePosition_);
            if (rb->hasMoveRotation_) t.SetRotation(rb->moveRotation_);
            rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        }
        Vector3 pos = t.Position();
        Quaternion rot = t.Rotation();
        if (!AllFinite(pos) || !AllFinite(rot)) {
            // Bullet keeps the last good pose, and the step writes it back to the transform.
            AcceptFinite("Rigidbody", *rb, false, "the object's pose");
            continue;
        }
        // A query between steps only needs the bodies the game has moved since Bullet last
        // saw them; the rest are already where Bullet holds them.
        if (dt == 0.0f && rb->synced_ && pos == rb->syncedPosition_ && rot == rb->syncedRotation_)
            continue;
        if (rb->isKinematic_) {
            // Bullet derives the pushing velocity from the previous pose.
            body.setWorldTransform(ToBt(pos, rot));
        } else if (!(pos == rb->syncedPosition_) || !(rot == rb->syncedRotation_)) {
            // Game code moved the body: teleport it, keeping its velocity.
            btTransform pose = ToBt(pos, rot);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
        }
        rb->syncedPosition_ = pos;
        rb->syncedRotation_ = rot;
        if (dt > 0.0f) {
            if (rb->dampingStep_ != dt) {
                body.setDamping(BulletDamping(rb->drag_, dt), BulletDamping(rb->angularDrag_, dt));
                rb->dampingStep_ = dt;
            }
            rb->velocityBeforeStep_ = FromBt(body.getLinearVelocity());
        }
        if (refreshAabbs) bt_->world.updateSingleAabb(&body);
        for (Collider* c : rb->attached_) {
            if (!c->object_) continue;
            Vector3 cp;
            Quaternion cr;
            PoseOf(*c, cp, cr);
            c->object_->setWorldTransform(ToBt(cp, cr));
            if (refreshAabbs) bt_->world.updateSingleAabb(c->object_.get());
        }
    }
}

void PhysicsWorld::PullPoses() {
    for (Rigidbody* rb : bodies_) {
        if (!rb->inWorld_ || rb->isKinematic_) continue;
        const btTransform& pose = rb->body_->getWorldTransform();
        Transform& t = rb->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Keep what the transform reads back, so rounding under a parent is not a "move".
        rb->syncedPosition_ = t.Position();
        rb->syncedRotation_ = t.Rotation();
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int child) const {
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kOwnerBody) return nullptr;
    auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
    if (rb->solids_.size() == 1) return rb->solids_[0];
    if (child < 0 || static_cast<size_t>(child) >= rb->solids_.size()) return nullptr;
    return rb->solids_[static_cast<size_t>(child)];
}

void PhysicsWorld::CollectContacts() {
    contacts_.BeginStep();
    btCollisionDispatcher& d = bt_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!Physics::LayersCollide(LayerOf(o0), LayerOf(o1))) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* a = ColliderOf(o0, p.m_index0);
            Collider* b = ColliderOf(o1, p.m_index1);
            if (!a || !b || a == b) continue;
            if (a->GetGameObject()->IsDestroying() || b->GetGameObject()->IsDestroying()) continue;
            if (a->body_ && a->body_ == b->body_) continue;  // a body's trigger on itself
            bool trigger = a->isTrigger_ || b->isTrigger_;
            if (!trigger) {
                bool dynamicA = a->body_ && !a->body_->isKinematic_;
                bool dynamicB = b->body_ && !b->body_->isKinematic_;
                if (!dynamicA && !dynamicB) continue;
            }
            Vector3 va = a->body_ ? a->body_->velocityBeforeStep_ : Vector3::Zero();
            Vector3 vb = b->body_ ? b->body_->velocityBeforeStep_ : Vector3::Zero();
            ContactTracker::Contact c;
            c.a = a;
            c.b = b;
            c.distance = p.getDistance();
            c.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            c.normal = FromBt(p.m_normalWorldOnB);  // from b toward a
            c.relativeVelocity = vb - va;
            contacts_.Add(c);
        }
    }
    contacts_.EndStep();
}

void PhysicsWorld::OnFixedStep(float dt) {
    RemoveDestroying();
    Resolve();
    PushPoses(dt, false);
    bt_->world.stepSimulation(dt, 0, dt);
    PullPoses();
    CollectContacts();
}

}  // namespace bv
