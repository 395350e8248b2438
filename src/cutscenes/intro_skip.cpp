/*
 * Loads the gameplay scene on the first press after the starting frame; skipped_ keeps later
 * presses from asking for the load again.
 */
#include "cutscenes/intro_skip.h"

#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "state/scene_list.h"

namespace bv {

void IntroSkip::Start() { firstFrame_ = Time::FrameCount(); }

void IntroSkip::Update() {
    if (skipped_ || Time::FrameCount() <= firstFrame_ || !Input::AnyPress()) return;
    skipped_ = true;
    SceneManager::LoadScene(scenes_list::kGameplayName);
}

}  // namespace bv
