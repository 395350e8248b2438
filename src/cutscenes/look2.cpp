/*
 * Restores normal game speed once, then aims at its target while there is one.
 */
#include "cutscenes/look2.h"

#include "platform/time/time.h"

namespace bv {

void look2::Start() { Time::SetTimeScale(1.0f); }

void look2::LateUpdate() {
    if (Transform* target = player.Get()) GetTransform().LookAt(*target, Vector3::Up());
}

}  // namespace bv
