#pragma once
// Collision volumes. A collider on an object with a Rigidbody (or below one) is part of that
// body; a collider with no Rigidbody above it is static scenery. Triggers report overlaps and
// never push.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/math/bounds.h"
#include "platform/math/math.h"

class btCollisionObject;
class btCollisionShape;

namespace bv {

class GameObject;
class PhysicsWorld;
class Rigidbody;

/// What a behaviour learns about a solid contact. Seen from the receiving object: the other
/// side's collider, object and body; `relativeVelocity` is the other body's velocity minus
/// ours just before the contact, and `normal` points from the other object toward us.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 relativeVelocity;
    Vector3 point;
    Vector3 normal;
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// Offset of the volume in the object's local space (scaled with the object).
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center);

    /// The body this collider moves with, or null for static scenery.
    Rigidbody* AttachedRigidbody() const;
    /// World-space box around the volume; an empty box at the object when not in the world.
    Bounds GetBounds() const;

    /// Static colliders are placed once, when enabled: scenery does not move. Call this after
    /// moving one by hand; anything that moves every frame wants a kinematic Rigidbody.
    void SetStaticPoseDirty();

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    /// The volume for an object of world scale `scale`, without the centre offset.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
    /// Half size of the volume along its own axes for an object of world scale `scale`.
    virtual Vector3 HalfExtents(Vector3 scale) const = 0;
    /// A size or shape setting changed: rebuild the volume before the next physics step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world_ = nullptr;  // set while registered
    Rigidbody* body_ = nullptr;      // the body we are attached to (solid part or trigger)
    int slot_ = -1;                  // index in the world's collider list
    int child_ = -1;                 // index in the body's compound shape
    bool dirty_ = false;             // attachment or shape to be resolved
    bool isTrigger_ = false;
    Vector3 center_;
    // Own Bullet object, for static colliders and for triggers.
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
};

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 HalfExtents(Vector3 scale) const override;

private:
    Vector3 size_ = Vector3::One();
};

class SphereCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 HalfExtents(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

/// A capsule along one local axis: `direction` 0 = X, 1 = Y, 2 = Z. `height` is the whole
/// length, caps included.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
    Vector3 HalfExtents(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace bv
