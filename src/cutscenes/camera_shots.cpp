/*
 * Finds the current shot from the game time elapsed and copies its anchor's pose in each late
 * step. Before the first shot, or with its anchor gone, the object stays put.
 */
#include "cutscenes/camera_shots.h"

#include "platform/time/time.h"

namespace bv {

void CameraShots::Start() {
    startTime_ = Time::GameTime();
    LateUpdate();
}

int CameraShots::ShotAt(float seconds) const {
    int at = -1;
    for (int i = 0; i < static_cast<int>(shots.size()); ++i) {
        // The last match wins: starts of 0, 2 and 5 give shot 1 at 3 seconds.
        if (shots[static_cast<size_t>(i)].start <= seconds) at = i;
    }
    return at;
}

void CameraShots::LateUpdate() {
    const int i = ShotAt(static_cast<float>(Time::GameTime() - startTime_));
    if (i < 0) return;
    const Shot& shot = shots[static_cast<size_t>(i)];
    const Transform* anchor = shot.anchor.Get();
    if (!anchor) return;
    if (shot.turnWithAnchor) {
        GetTransform().SetPositionAndRotation(anchor->Position(), anchor->Rotation());
    } else {
        GetTransform().SetPosition(anchor->Position());
    }
}

}  // namespace bv
