/*
 * Wraps one Bullet body, held for the component's lifetime, and turns settings, velocities, forces
 * and blasts into calls on it. Enabling lists it with PhysicsWorld, whose Rebuild supplies the
 * shape and then reruns ApplyMassProps, ApplyFactors and ApplyGravity, so those three must work
 * with or without a shape. Forces and velocities go straight to Bullet, while MovePosition and
 * MoveRotation wait for the next step. A value that is not finite is refused and leaves the state
 * as it was.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace bv {
namespace {

bool Accept(const Rigidbody& who, bool finite, const char* what) {
    return PhysicsWorld::AcceptFinite("Rigidbody", who, finite, what);
}

// Bullet treats mass zero as static, so SetMass(0) or SetMass(-5) stores 1e-7 and the body stays
// dynamic.
constexpr float kMinMass = 1e-7f;

float StepLength() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Clock().fixedDeltaTime : 0.02f;
}

}  // namespace

btCollisionShape* Rigidbody::EmptyShape() {
    // One shape shared by all bodies without solid colliders. Rebuild also switches to it before
    // freeing the old shape, so Bullet never holds a dangling pointer.
    static btEmptyShape empty;
    return &empty;
}

Rigidbody::Rigidbody() {
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, EmptyShape());
    body_ = std::make_unique<btRigidBody>(info);
    // Gravity is per body (for the useGravity switch); the world's own stays at zero.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // No speed is below zero, so a slow body never counts as at rest.
    body_->setSleepingThresholds(0.0f, 0.0f);
    ApplyMassProps();
    ApplyGravity();
}

Rigidbody::~Rigidbody() {
    // Bullet's world keeps a raw pointer, so the body must leave before body_ is freed. After
    // OnDisable world_ is already null and this does nothing.
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::ApplyMassProps() {
    btRigidBody& b = *body_;
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic_) {
        b.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        b.setCollisionFlags(flags);
        // Without a shape the inertia equals the mass on each axis, so torque still has something
        // finite to turn. Rebuild calls this again once shape_ is set.
        btVector3 inertia(mass_, mass_, mass_);
        if (shape_) shape_->calculateLocalInertia(mass_, inertia);
        b.setMassProps(mass_, inertia);
    }
    b.updateInertiaTensor();
}

// Bullet keeps a copy of the gravity, so PushPoses calls this for its listed bodies when
// Physics::gravity changes.
void Rigidbody::ApplyGravity() {
    bool pulled = useGravity_ && !isKinematic_;
    body_->setGravity(pulled ? ToBt(Physics::gravity) : btVector3(0, 0, 0));
}

void Rigidbody::ApplyFactors() {
    // Bullet multiplies forces and impulses by these factors: freezing only Y position gives (1,
    // 0, 1).
    auto keep = [&](int flag) { return (constraints_ & flag) ? 0.0f : 1.0f; };
    body_->setLinearFactor(
        btVector3(keep(kFreezePositionX), keep(kFreezePositionY), keep(kFreezePositionZ)));
    body_->setAngularFactor(
        btVector3(keep(kFreezeRotationX), keep(kFreezeRotationY), keep(kFreezeRotationZ)));
}

void Rigidbody::SetMass(float mass) {
    if (!Accept(*this, std::isfinite(mass), "mass")) return;
    mass_ = std::max(mass, kMinMass);
    ApplyMassProps();
}

void Rigidbody::SetDrag(float drag) {
    if (!Accept(*this, std::isfinite(drag), "drag")) return;
    drag_ = std::max(drag, 0.0f);
    dampingStep_ = 0.0f;  // recomputed at the next step
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!Accept(*this, std::isfinite(drag), "angular drag")) return;
    angularDrag_ = std::max(drag, 0.0f);
    // Zero never equals a real step length, so PushPoses sets the damping again.
    dampingStep_ = 0.0f;
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyGravity();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // Set before ApplyMassProps and ApplyGravity, which both read it.
    isKinematic_ = kinematic;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    ApplyMassProps();
    ApplyGravity();
    // The broadphase groups differ; the body is put back in the world before the next step.
    if (world_) world_->MarkDirty(*this);
}

void Rigidbody::SetConstraints(int constraints) {
    constraints_ = constraints & kFreezeAll;
    ApplyFactors();
    // Frozen axes stop at once rather than coasting.
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

Vector3 Rigidbody::Velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (Accept(*this, AllFinite(velocity), "velocity")) body_->setLinearVelocity(ToBt(velocity));
}

Vector3 Rigidbody::AngularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!Accept(*this, AllFinite(velocity), "angular velocity")) return;
    body_->setAngularVelocity(ToBt(velocity));
}

// Rebuild places parts relative to the transform's position without recentring them, so the
// object's origin is the centre of mass.
Vector3 Rigidbody::WorldCenterOfMass() const { return GetTransform().Position(); }

// Force and Acceleration build up until the next step; Impulse and VelocityChange alter the
// velocity at once. With mass 2, a force of 10 and a 0.02 s step, the modes add 0.1, 0.2, 5 and 10
// m/s in switch order, before damping.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_ || !Accept(*this, AllFinite(force), "force")) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity ignores the linear factor, so frozen axes are masked by hand.
            body_->setLinearVelocity(body_->getLinearVelocity() + f * body_->getLinearFactor());
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_ || !Accept(*this, AllFinite(torque), "torque")) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Inertia ignored: one step's worth of angular acceleration.
            t *= StepLength();
            // By now t is a change of velocity: 5 rad/s^2 over 0.02 s is 0.1 rad/s.
            [[fallthrough]];
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
            break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void Rigidbody::AddExplosionForce(float strength, Vector3 position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (isKinematic_) return;
    // An infinite radius is allowed and gives full strength at any distance.
    const bool finite = std::isfinite(strength) && AllFinite(position) && !std::isnan(radius) &&
                        std::isfinite(upwardsModifier);
    if (!Accept(*this, finite, "explosion")) return;
    const Transform& t = GetTransform();
    Vector3 centre = t.Position();
    Vector3 nearest = centre;
    if (shape_) {
        btVector3 lo;
        btVector3 hi;
        shape_->getAabb(ToBt(centre, t.Rotation()), lo, hi);
        Bounds box{FromBt(lo), FromBt(hi)};
        // Range is measured to the body's box, so a large body is hit even when only its edge is
        // within the radius.
        nearest = box.ClosestPoint(position);
    }
    float falloff = 1.0f;
    // A radius of zero or less means no range limit and no falloff. With radius 10, a distance of
    // 4 leaves 0.6 of the strength.
    if (radius > 0.0f) {
        float distance = Vector3::Distance(nearest, position);
        if (distance >= radius) return;
        falloff = 1.0f - distance / radius;
    }
    // Lowering the blast's centre tilts the push upwards, which throws things into the air.
    Vector3 from = position - Vector3::Up() * upwardsModifier;
    // For a blast 3 m to the side at the same height, a modifier of 4 gives the direction (0.6,
    // 0.8).
    Vector3 dir = (centre - from).Normalized();
    if (dir == Vector3::Zero()) dir = Vector3::Up();
    AddForce(dir * (strength * falloff), mode);
}

// Only stored: PushPoses applies it in the next step with a positive dt, and a later call before
// then replaces it.
void Rigidbody::MovePosition(Vector3 position) {
    if (!Accept(*this, AllFinite(position), "position")) return;
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!Accept(*this, AllFinite(rotation), "rotation")) return;
    moveRotation_ = rotation.Normalized();
    hasMoveRotation_ = true;
}

}  // namespace bv
