#pragma once
// An intro's cuts: from each shot's start (seconds of game time after the component
// starts) its object stands at that shot's anchor, and rides with it while the anchor
// moves (a mark behind the aircraft, a dolly). Between cuts nothing eases: a cut is a cut.
// Only the position is taken unless the shot says otherwise, so a `look` on the same
// object (added after this one) still aims it.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bv {

class CameraShots : public Behaviour {
public:
    struct Shot {
        float start = 0.0f;
        Ref<Transform> anchor;
        /// Also take the anchor's rotation.
        bool turnWithAnchor = false;
    };
    /// In order of their start.
    std::vector<Shot> shots;

    void Start() override;
    void LateUpdate() override;

    /// The shot in force `seconds` after the start (-1 before the first).
    int ShotAt(float seconds) const;

private:
    double startTime_ = 0.0;
};

}  // namespace bv
