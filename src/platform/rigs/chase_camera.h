#pragma once
// A chase camera rig: the camera sits on a target transform (the aircraft's camera anchor)
// and swings after it with smoothing. The rig turns around the target's parent (the
// aircraft itself), so however fast the aircraft flies the camera never falls behind; only
// its turns are smoothed. Disabled, or with game time stopped, the camera stays where it is.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bv {

class ChaseCamera : public Behaviour {
public:
    /// How quickly the view swings onto the target's orientation (1/s); higher is stiffer.
    float turnSmoothing = 5.0f;

    /// The transform to sit on; empty stops following (the camera stays).
    void SetTarget(Transform* target);
    Transform* Target() const { return target_.Get(); }
    /// Puts the camera exactly on the target now, e.g. when an aircraft has just been placed.
    void SnapToTarget();

    void LateUpdate() override;

private:
    Ref<Transform> target_;
    Quaternion view_;
    bool snapNext_ = true;
};

}  // namespace bv
