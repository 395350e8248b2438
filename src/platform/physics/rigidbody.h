#pragma once
// A simulated body. Its colliders (on its object and on children without a body of their own)
// form one compound volume. Dynamic bodies write their pose to the transform after each
// physics step; kinematic bodies follow their transform and push dynamic ones.

#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/math.h"

class btCollisionShape;
class btRigidBody;

namespace bv {

class PhysicsWorld;

enum class ForceMode {
    Force,           // continuous, mass-dependent (N)
    Acceleration,    // continuous, mass ignored (m/s^2)
    Impulse,         // instant, mass-dependent (N*s)
    VelocityChange,  // instant, mass ignored (m/s)
};

/// Axis locks, combinable as bit flags. Axes are world axes.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

class Rigidbody : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    /// Kilograms; values below 1e-7 are raised to it.
    void SetMass(float mass);
    /// Linear drag: each step the velocity is scaled by 1 / (1 + drag * dt).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return isKinematic_; }
    /// A kinematic body is moved by its transform alone; switching it off starts it at rest.
    void SetIsKinematic(bool kinematic);
    int Constraints() const { return constraints_; }
    void SetConstraints(int constraints);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians per second, world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    /// The body's centre of mass sits at its object's origin.
    Vector3 WorldCenterOfMass() const;

    // Forces and torques act on the next physics step; impulses and velocity changes at once.
    // Kinematic bodies ignore them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A push away from `position`, fading linearly to nothing at `radius` (measured to the
    /// nearest point of the body's volume; radius 0 means full strength everywhere). The
    /// direction is taken from a centre lowered by `upwardsModifier`, which lifts the body.
    void AddExplosionForce(float strength, Vector3 position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// Moves the body to a world pose in the next physics step. A kinematic body travels
    /// there (pushing what is in its way); a dynamic one is placed there, keeping its velocity.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    void ApplyMassProps();
    void ApplyGravity();
    void ApplyFactors();
    /// Shape of a body with no solid volume (only triggers, or nothing yet).
    static btCollisionShape* EmptyShape();

    PhysicsWorld* world_ = nullptr;  // set while registered
    int slot_ = -1;
    bool inWorld_ = false;
    bool shapeDirty_ = false;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float dampingStep_ = 0.0f;  // the step length the Bullet damping was computed for
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = kFreezeNone;
    Vector3 appliedGravity_;
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    bool synced_ = false;
    Vector3 velocityBeforeStep_;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCollisionShape> shape_;  // compound or the single solid's shape
    std::vector<std::unique_ptr<btCollisionShape>> childShapes_;
    std::vector<Collider*> attached_;  // every collider riding on this body
    std::vector<Collider*> solids_;    // by compound child; null once removed until rebuilt
};

}  // namespace bv
