/*
 * Only local values are stored. A world getter climbs through the owner's parents and combines
 * their values on the way, so its cost grows with the object's depth. The world setters go the
 * other way: they turn the world value into a local one under the current parent. Children keep
 * their local values and so move along.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace bv {

Transform* Transform::Parent() const {
    GameObject* p = owner_->Parent();
    return p ? &p->GetTransform() : nullptr;
}

int Transform::ChildCount() const { return owner_->ChildCount(); }

Transform* Transform::GetChild(int index) const {
    GameObject* c = owner_->Child(index);
    return c ? &c->GetTransform() : nullptr;
}

Vector3 Transform::Position() const {
    const Transform* p = Parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
    const Transform* p = Parent();
    // Normalized at each level, so rounding errors don't build up down a deep chain.
    return p ? (p->Rotation() * localRotation_).Normalized() : localRotation_;
}

Vector3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? Vector3::Scale(p->LossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the local part is the parent's inverse * world.
    localRotation_ = parent ? (parent->Rotation().Inverse() * q).Normalized() : q.Normalized();
}

// Scale, then rotation, then offset: unrotated at (5, 0, 0) with scale 2, the local point (1, 0,
// 0) lands at (7, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, the outermost parent first.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    Vector3 p = parent ? parent->InverseTransformPoint(world) : world;
    Vector3 d = localRotation_.Inverse() * (p - localPosition_);
    // An axis scaled to 0 can't be undone; it gives 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (space == Space::Self) {
        // A turn multiplied on the right is about the object's own axes; on the left, as below,
        // about the world's.
        localRotation_ = (localRotation_ * r).Normalized();
    } else {
        SetRotation(r * Rotation());
    }
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * Quaternion::AngleAxis(degrees, axis)).Normalized();
    } else {
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + r * (Position() - point));
    SetRotation(r * Rotation());
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 dir = target - Position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

}  // namespace bv
