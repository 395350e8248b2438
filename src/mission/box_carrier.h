#pragma once
// Keeps the cargo box in the aircraft's hold until it is dropped (no longer kinematic).

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bv {

class BoxCollider;
class Rigidbody;

class BoxCarrier : public Behaviour {
public:
    Vector3 offset{0.0f, 0.2f, -0.5f};
    /// A dropped box stays a ghost until this far from the aircraft's origin.
    static constexpr float kClearance = 20.0f;
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Rigidbody> body_;
    Ref<BoxCollider> collider_;
};

}  // namespace bv
