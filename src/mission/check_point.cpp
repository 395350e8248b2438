#include "mission/check_point.h"

#include <string>

#include "mission/game_manager.h"
#include "mission/mission_names.h"
#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kRanPastEnd = "checkpoint chain has no member ";

}  // namespace

void CheckPoint::Start() {
    for (size_t i = 0; i < checkPointObjects.size(); ++i) {
        if (GameObject* member = checkPointObjects[i].Get()) member->SetActive(i == 0);
    }
    CheckPointCounter = 0;
    lastone = false;
}

void CheckPoint::Active_Next() {
    if (lastone) return;
    // A chain built without a final "Last" member would run past its end here; it stops
    // instead, with one line in the log, and the mission goes on without further rings.
    if (CheckPointCounter < 0 || CheckPointCounter >= static_cast<int>(checkPointObjects.size())) {
        lastone = true;
        Log::Error(std::string(kRanPastEnd) + std::to_string(CheckPointCounter));
        return;
    }
    GameObject* member = checkPointObjects[CheckPointCounter].Get();
    if (!member) return;
    member->SetActive(true);
    const std::string& name = member->Name();
    if (name == mission::kSharpRight) {
        GameManager::Say(kSharpRightMessage);
    } else if (name == mission::kSharpLeft) {
        GameManager::Say(kSharpLeftMessage);
    } else if (name == mission::kLastMember) {
        lastone = true;
        GameManager::Say(kLandingMessage);
    }
}

}  // namespace bv
