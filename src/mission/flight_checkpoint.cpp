/*
 * Runs the gate's animation from one countdown, `anim`, which SetNextState sets to 1 and Update
 * lowers each frame. What the countdown means depends on the state: growth of the inner ring while
 * active, a wait and then a shrink while disabled. A waiting gate does nothing per frame.
 */
#include "mission/flight_checkpoint.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace bv {
namespace {

// While shrinking, `anim` runs from this value to 0; above it the gate only waits.
constexpr float kShrinkFrom = 0.5f;

}  // namespace

void FlightCheckpoint::Update() {
    float dt = Time::DeltaTime();
    if (crtState == State::Active) {
        UpdateActive(dt);
    } else if (crtState == State::Disabled) {
        UpdateDisabled(dt);
    }
}

void FlightCheckpoint::UpdateActive(float dt) {
    if (anim > 0.0f) {
        anim -= dt * StateChangeAnimSpeed;
        // Grows from 0.55 to full size as `anim` falls: 1 gives 0.55, 0.5 gives 0.775. The frame
        // that passes zero uses exactly 1, so no overshoot is left in the scale.
        float k = anim >= 0.0f ? 1.0f - (1.0f - DefaultInnerRigScale) * std::min(anim, 1.0f) : 1.0f;
        if (Transform* inner = InnerRing.Get()) inner->SetLocalScale(NonUniformScale * k);
        return;
    }
    float step = RotationSpeed * dt;
    if (Transform* outer = OuterRing.Get()) outer->Rotate(Vector3::Forward(), step, Space::Self);
    if (Transform* inner = InnerRing.Get()) inner->Rotate(Vector3::Forward(), -step, Space::Self);
}

void FlightCheckpoint::UpdateDisabled(float dt) {
    // Losing 0.5 over one second makes the wait; the shrink then takes 0.5 / 0.833, about 0.6 s.
    if (anim > kShrinkFrom) {
        anim -= dt * (kShrinkFrom / WaitTimeBeforeDisable);
    } else if (anim > 0.0f) {
        anim -= dt * StateChangeAnimSpeed;
        // Doubling maps 0.5..0 onto 1..0, and the clamp stops the last step from turning the scale
        // negative.
        GetTransform().SetLocalScale(NonUniformScale * std::clamp(2.0f * anim, 0.0f, 1.0f));
    }
}

void FlightCheckpoint::SetNextState(bool reset) {
    if (reset) {
        crtState = State::Inactive;
        GetTransform().SetLocalScale(NonUniformScale);
        if (Transform* outer = OuterRing.Get()) outer->SetLocalRotation(Quaternion::Identity());
        if (Transform* inner = InnerRing.Get()) {
            inner->SetLocalRotation(Quaternion::Identity());
            inner->SetLocalScale(NonUniformScale * DefaultInnerRigScale);
        }
        anim = 0.0f;
        return;
    }
    // Without this, another call would restart the countdown and a vanished gate would pop back to
    // nearly full size.
    if (crtState == State::Disabled) return;
    crtState = crtState == State::Inactive ? State::Active : State::Disabled;
    anim = 1.0f;
}

FlightCheckpoint::GizmoLine FlightCheckpoint::Gizmo() const {
    const Transform& t = GetTransform();
    return {t.Position(), t.Position() + t.Forward() * kGizmoLength, GizmoColor};
}

}  // namespace bv
