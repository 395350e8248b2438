/*
 * Starts missions by storing saved keys and loading the gameplay scene, and has an Autopilot
 * object fly them. GameplaySceneHooks::onBuilt is the shared state: AutopilotEveryMission leaves
 * its hook in place, while FlyMission borrows it for one load.
 */
#include "tools/mission_run.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "scenes/gameplay_scene.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"

namespace bv::tools {

using namespace scenes;

void StartMission(Engine& engine, int level, int aircraft) {
    Prefs::SetInt(keys::kCurrentLevel, level);
    Prefs::SetInt(keys::kPlayerNo, aircraft);
    engine.LoadScene(scenes_list::kGameplayIndex);
}

void AutopilotEveryMission(bool on, AutopilotInputs inputs) {
    if (on) {
        scenes::GameplaySceneHooks::onBuilt = [inputs] {
            GameObject::Create("Autopilot")->AddComponent<Autopilot>()->inputs = inputs;
        };
    } else {
        scenes::GameplaySceneHooks::onBuilt = nullptr;
    }
}

MissionOutcome FlyMission(Engine& engine, int level, int aircraft, double maxSeconds,
                          AutopilotInputs inputs) {
    auto was = scenes::GameplaySceneHooks::onBuilt;
    AutopilotEveryMission(true, inputs);
    StartMission(engine, level, aircraft);
    // The hook must last through this frame, which builds the scene; only afterwards can the old
    // one return and the pilot be found.
    engine.Frame();
    scenes::GameplaySceneHooks::onBuilt = was;
    double start = Time::GameTime();
    Autopilot* pilot = GameObject::FindObjectOfType<Autopilot>();
    MissionOutcome out;
    // Without a pilot the outcome stays at its defaults; after a timeout or quit it is the last
    // one read, unfinished.
    while (pilot && Time::GameTime() - start < maxSeconds && !engine.QuitRequested()) {
        engine.Frame();
        out = pilot->Outcome();
        if (out.finished) break;
    }
    return out;
}

}  // namespace bv::tools
