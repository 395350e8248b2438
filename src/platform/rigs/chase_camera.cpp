#include "platform/rigs/chase_camera.h"

#include <cmath>

#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace bv {

void ChaseCamera::SetTarget(Transform* target) {
    if (target_.Get() != target) snapNext_ = true;
    target_ = target;
}

void ChaseCamera::SnapToTarget() {
    snapNext_ = true;
    LateUpdate();
}

void ChaseCamera::LateUpdate() {
    Transform* target = target_.Get();
    if (!target) return;
    const Quaternion goal = target->Rotation();
    if (snapNext_) {
        snapNext_ = false;
        view_ = goal;
    } else {
        float dt = Time::DeltaTime();
        if (dt <= 0.0f) return;
        view_ = Quaternion::Slerp(view_, goal, 1.0f - std::exp(-turnSmoothing * dt));
    }
    // Swing the anchor's offset from the aircraft by the lag between the smoothed view and
    // the anchor's own orientation.
    const Transform* parent = target->Parent();
    const Vector3 pivot = parent ? parent->Position() : target->Position();
    const Vector3 offset = (view_ * goal.Inverse()) * (target->Position() - pivot);
    GetTransform().SetPositionAndRotation(pivot + offset, view_);
}

}  // namespace bv
