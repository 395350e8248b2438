/*
 * Starts a level by leaving its number and aircraft in the preferences and loading the gameplay
 * scene, and can fly one on autopilot, a frame at a time, until it finishes, time runs out or the
 * engine quits.
 */
#include "scenes/mission_run.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"

namespace bv::scenes {

void StartMission(Engine& engine, int level, int aircraft) {
    Prefs::SetInt(keys::kCurrentLevel, level);
    Prefs::SetInt(keys::kPlayerNo, aircraft);
    engine.LoadScene(scenes_list::kGameplayIndex);
}

MissionOutcome FlyMission(Engine& engine, int level, int aircraft, double maxSeconds) {
    bool was = GameplaySceneOptions::autopilot;
    GameplaySceneOptions::autopilot = true;
    StartMission(engine, level, aircraft);
    engine.Frame();
    // Put back only after a frame has run on the load request.
    GameplaySceneOptions::autopilot = was;
    double start = Time::GameTime();
    Autopilot* pilot = GameObject::FindObjectOfType<Autopilot>();
    MissionOutcome out;
    while (pilot && Time::GameTime() - start < maxSeconds && !engine.QuitRequested()) {
        engine.Frame();
        out = pilot->Outcome();
        if (out.finished) break;
    }
    return out;
}

}  // namespace bv::scenes
