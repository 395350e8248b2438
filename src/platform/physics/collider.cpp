/*
 * Ties scene colliders to the physics world and builds their Bullet shapes. Enabling a collider
 * registers it, and disabling or destroying it takes it out again. Setters store the value and,
 * through ShapeChanged, mark a registered collider dirty instead of rebuilding its shape on the
 * spot. Each volume derives its shape from HalfExtents, which GetBounds uses as well, so the two
 * agree on size except for the minimum extent applied to shapes.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace bv {
namespace {

// The setters return when this is false, so a refused value leaves both the stored setting and the
// dirty state as they were.
bool Accept(const Collider& who, bool finite, const char* what) {
    return PhysicsWorld::AcceptFinite("Collider", who, finite, what);
}

// Bullet keeps a thin skin around convex volumes; on tiny boxes it must not eat the box.
constexpr float kDefaultMargin = 0.04f;
// Floor for half extents and radii, so a zero size or scale still yields a shape with some volume.
constexpr float kMinExtent = 1e-4f;

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float At(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

/// Radius scale of a capsule along `axis`: the larger of the two other axes.
float CrossScale(Vector3 s, int axis) {
    switch (axis) {
        case 0:
            return std::max(s.y, s.z);
        case 2:
            return std::max(s.x, s.y);
        default:
            return std::max(s.x, s.z);
    }
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // world_ is set only while registered, so a collider that was disabled first skips this.
    if (world_) world_->Remove(*this, true);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    if (!world_) {
        isTrigger_ = trigger;
        return;
    }
    // A volume that stops being a trigger has left every trigger it was in, and vice versa.
    PhysicsWorld* world = world_;
    // Remove has to see the old flag and Add the new one. The local copy of the pointer is needed
    // because world_ is set only during registration.
    world->Remove(*this);
    isTrigger_ = trigger;
    world->Add(*this);
}

void Collider::SetCenter(Vector3 center) {
    if (!Accept(*this, AllFinite(center), "centre")) return;
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (world_) world_->MarkDirty(*this);
}

void Collider::SetStaticPoseDirty() {
    if (world_) world_->MovedStatic(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The cached body counts only while registered and clean; otherwise the attachment may be out
    // of date and is looked up afresh.
    if (world_ && !dirty_) return body_;
    return PhysicsWorld::BodyFor(*this);
}

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    if (!world_) return Bounds::FromCenterSize(t.Position(), Vector3::Zero());
    Vector3 scale = t.LossyScale();
    Quaternion rot = t.Rotation();
    // HalfExtents expects a scale without signs; a mirrored object has the same size.
    Vector3 e = HalfExtents(Abs(scale));
    // The box around a turned box: each world axis gathers |R| times the half extents.
    Vector3 ax = Abs(rot * Vector3::Right());
    Vector3 ay = Abs(rot * Vector3::Up());
    Vector3 az = Abs(rot * Vector3::Forward());
    // Half extents (2, 1, 1) turned 45 degrees about Y give x = 0.707 * 2 + 0.707 * 1 = 2.12, the
    // same for z, and y stays 1.
    Vector3 world = ax * e.x + ay * e.y + az * e.z;
    // The offset keeps the sign of the scale, so mirroring moves the volume to the other side of
    // the object.
    Vector3 centre = t.Position() + rot * Vector3::Scale(center_, scale);
    return Bounds::FromCenterSize(centre, world * 2.0f);
}

// --- box --------------------------------------------------------------------------------

void BoxCollider::SetSize(Vector3 size) {
    if (!Accept(*this, AllFinite(size), "size")) return;
    size_ = size;
    ShapeChanged();
}

Vector3 BoxCollider::HalfExtents(Vector3 scale) const {
    return Abs(Vector3::Scale(size_, scale)) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    Vector3 h = HalfExtents(Abs(scale));
    h = {std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)};
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    // A box 0.02 thick has a half extent of 0.01 and gets a margin of 0.005; a unit box keeps the
    // default 0.04.
    float thinnest = std::min({h.x, h.y, h.z});
    // The margin lies inside the given half extents; keeping it under half the thinnest side
    // keeps the box its true size.
    box->setMargin(std::min(kDefaultMargin, thinnest * 0.5f));
    return box;
}

// --- sphere -----------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    if (!Accept(*this, std::isfinite(radius), "radius")) return;
    radius_ = radius;
    ShapeChanged();
}

Vector3 SphereCollider::HalfExtents(Vector3 scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    float r = std::fabs(radius_) * std::max({scale.x, scale.y, scale.z});
    return {r, r, r};
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(std::max(HalfExtents(Abs(scale)).x, kMinExtent));
}

// --- capsule ----------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
    if (!Accept(*this, std::isfinite(radius), "radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!Accept(*this, std::isfinite(height), "height")) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Out-of-range axes snap to the nearest valid one: 5 becomes 2 and -1 becomes 0.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

Vector3 CapsuleCollider::HalfExtents(Vector3 scale) const {
    float r = std::fabs(radius_) * CrossScale(scale, direction_);
    // A capsule shorter than its diameter is a sphere.
    float half = std::max(std::fabs(height_) * At(scale, direction_) * 0.5f, r);
    switch (direction_) {
        case 0:
            return {half, r, r};
        case 2:
            return {r, r, half};
        default:
            return {r, half, r};
    }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    Vector3 e = HalfExtents(Abs(scale));
    // The half length is never below the radius, so the smallest extent is the radius whichever
    // axis the capsule follows.
    float r = std::max(std::min({e.x, e.y, e.z}), kMinExtent);
    // Bullet wants the length between the cap centres, not the whole height. Radius 0.5 and height
    // 2 at unit scale give 2 * (1 - 0.5) = 1; a capsule shorter than its diameter gives 0.
    float cylinder = std::max(2.0f * (At(e, direction_) - r), 0.0f);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace bv
