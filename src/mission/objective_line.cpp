/*
 * Waits out a delay after the start, then puts the current level's task on the next-mission banner
 * if the mission is still running and the level has no opening message.
 */
#include "mission/objective_line.h"

#include "mission/game_manager.h"
#include "state/level_table.h"

namespace bv {

void ObjectiveLine::Start() { Invoke(&ObjectiveLine::Show, delay); }

void ObjectiveLine::Show() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm || !gm->GetMissionContinue()) return;
    const int level = gm->GetCurrentLevelNumber();
    const levels::LevelRow* row = levels::Find(level);
    if (!row || !row->openingMessage.empty() || level == levels::kTutorialLevel) return;
    // A level below the first would wrap to a huge index, so the single bound test rejects it too.
    const size_t index = static_cast<size_t>(level - levels::kFirstLevel);
    if (index < gm->MissionDescriptions.size())
        gm->SetNextMissionText(gm->MissionDescriptions[index]);
}

}  // namespace bv
