#pragma once
// Carries the cargo box with the aircraft until it is dropped (no longer kinematic): stowed in
// the hold on the runway, then let down on its sling once the aircraft is airborne, so the
// player sees what the mission is about.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bv {

class BoxCollider;
class Rigidbody;

class BoxCarrier : public Behaviour {
public:
    /// In the hold, and slung under the belly (aircraft space, metres).
    Vector3 offset{0.0f, 0.2f, -0.5f};
    Vector3 slungOffset{0.0f, -3.2f, -0.4f};
    /// The sling pays out above this height, at this speed (metres per second).
    float slingHeight = 20.0f;
    float slingSpeed = 1.5f;
    /// A dropped box stays a ghost until this far from the aircraft's origin.
    static constexpr float kClearance = 20.0f;
    void Start() override;
    void LateUpdate() override;

private:
    /// 0 in the hold .. 1 fully let down.
    float sling_ = 0.0f;
    Ref<Rigidbody> body_;
    Ref<BoxCollider> collider_;
};

}  // namespace bv
