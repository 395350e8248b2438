// The one outcome of a mission: success with its rating and rewards, or failure after a
// crash or a fall into water.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "mission/game_manager.h"
#include "mission/mission_levels.h"
#include "mission/mission_services.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/prefs.h"
#include "platform/time/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/level_table.h"
#include "state/saved_keys.h"
#include "state/saved_level.h"

namespace bv {
namespace {

constexpr float kOutcomeVolume = 0.7f;
constexpr float kSuccessPanelDelay = 2.0f;
constexpr float kWaterPanelDelay = 6.0f;
constexpr float kWaterCameraEase = 5.0f;
constexpr float kCrashPanelDelay = 4.0f;
constexpr float kCrashCameraEase = 4.0f;
constexpr float kTaskCompleteDelay = 3.0f;
/// The aircraft sinks slowly after it hits the water.
constexpr float kSinkingDrag = 5.0f;

constexpr std::string_view kFailedMessage = "Oops! Better luck next time Cap.";
constexpr std::string_view kPassedEvent = "MissionPassed";
constexpr std::string_view kPassedMode = "GameWinPanel";
constexpr std::string_view kFailedEvent = "MissionFailed";
constexpr std::string_view kFailedMode = "GameFailedPanel";
constexpr std::string_view kWaterLog = "drop inm water";
constexpr std::string_view kLevelSixLog = "my current level";
constexpr int kLevelSix = 6;

// These stand in for entries a new save lacks: no coins, and level 1 open, so finishing level 1
// stores 2.
constexpr int kCoinsDefault = 0;
constexpr int kLevelUnlockedDefault = 1;

/// A balance never wraps round, however long a save has been played or edited.
int AddCoins(int balance, int amount) {
    // Added in 64 bits because the int sum could overflow before the clamp: 2147483000 + 6600 is
    // held at 2147483647.
    int64_t sum = static_cast<int64_t>(balance) + amount;
    return static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

}  // namespace

// Only the first outcome of a mission counts: MissionContinue is the latch shared with
// Drop_in_Water and Player_Got_Hit, and whichever clears it first makes the others return early. A
// success here therefore blocks a later crash, and the reverse. Rating, coins and unlock are left
// to MCActiveLate, two seconds later.
void GameManager::Mission_Complete() {
    if (!MissionContinue) return;
    StartCalculatingDistance = false;
    PlayOneShot(WinSound, kOutcomeVolume);
    MissionContinue = false;
    HideMiniMap();
    // A task completed in the air: the aircraft glides on, so the camera watches it go.
    auto* flight = CurrentPlane ? CurrentPlane->GetComponent<FlightController>() : nullptr;
    // The grounded test comes before ImmobilizePlane so that it sees the aircraft as it was when
    // the mission ended. Without a FlightController the flag stays as it was.
    if (flight && !flight->Grounded()) watchPlane_ = true;
    ImmobilizePlane();
    SetCameraFollowing(false);
    Invoke(&GameManager::MCActiveLate, kSuccessPanelDelay);
    ResetPlaneInput();
}

// Runs once per success, because Mission_Complete schedules it behind its latch. A second run
// would pay the coins again, since nothing in here guards against it.
void GameManager::MCActiveLate() {
    // A missing gauge counts as full, so a level rated by fuel then gives three stars.
    float fuel = fill_Image ? fill_Image->FillAmount() : 1.0f;
    int stars = mission::StarRating(CurrentLevelNumber, fuel, MaxDistance);
    Stars_on_Complete_Mission(stars);
    // The menu's level buttons show the best rating each level has earned.
    std::string bestKey = keys::LevelStarsKey(CurrentLevelNumber);
    // Zero stands for a level not rated yet. Only a strictly better rating is written, so a replay
    // with two stars leaves a stored three alone.
    if (stars > Prefs::GetInt(bestKey, 0)) Prefs::SetInt(bestKey, stars);
    ShowOrHide(GamePlay, false);
    // The bonus follows the level actually flown: a bad save flies (and pays) the nearest real
    // level, as its unlock and success line do.
    if (auto bonus = mission::TimeBonus(CurrentLevelNumber, timer)) {
        total = *bonus;
        SetText(time_reward, std::to_string(total));
    }
    SetText(level_reward, std::to_string(mission::kLevelReward));
    // The panel shows the sum of both rewards, not the player's balance: a bonus of 400 gives 400
    // + 6000 = 6400, and the same 6400 is added to the saved coins below.
    SetText(total_coins, std::to_string(total + mission::kLevelReward));
    Prefs::SetInt(keys::kCoins, AddCoins(Prefs::GetInt(keys::kCoins, kCoinsDefault),
                                         total + mission::kLevelReward));
    ShowOrHide(MC_Panel, true);
    GameCompleteMessage();
    // Replaying an earlier level must not lower the progress: with level 5 unlocked, finishing 3
    // writes nothing, while finishing 5 stores 6.
    if (CurrentLevelNumber >= Prefs::GetInt(keys::kLevelUnlocked, kLevelUnlockedDefault)) {
        Prefs::SetInt(keys::kLevelUnlocked, CurrentLevelNumber + 1);
    }
    mission::ShowInterstitial();
    // The event reports the level from the save, whereas rating, bonus and unlock use
    // CurrentLevelNumber; the two can differ when the save is bad.
    mission::SendMissionEvent(std::string(kPassedEvent), std::string(kPassedMode),
                              levels::SavedLevel(levels::SavedLevelRead::kTest));
    mission::ResetMainBanners();
    if (CurrentLevelNumber == kLevelSix) Log::Error(kLevelSixLog);
}

// Each entry of Stars is the picture for a whole rating, not a single star: a rating of 2 shows
// Stars[1] and hides the rest. A rating outside the array changes nothing.
void GameManager::Stars_on_Complete_Mission(int i) {
    if (i < 1 || i > static_cast<int>(Stars.size())) return;
    for (int k = 0; k < static_cast<int>(Stars.size()); ++k) ShowOrHide(Stars[k], k == i - 1);
}

// A level without a row or without a success message keeps whatever instruction text is already
// showing.
void GameManager::GameCompleteMessage() {
    const levels::LevelRow* row = levels::Find(CurrentLevelNumber);
    if (row && !row->successMessage.empty()) SetInstructionText(row->successMessage);
}

// Has no guard of its own: the water and crash handlers schedule it only after clearing
// MissionContinue, which keeps it to one run per mission.
void GameManager::Mission_Failed() {
    HideMiniMap();
    PlayOneShot(FailSound, kOutcomeVolume);
    ShowOrHide(GamePlay, false);
    ShowOrHide(MF_Panel, true);
    ResetPlaneInput();
    ImmobilizePlane();
    SetInstructionText(kFailedMessage);
    mission::ShowInterstitial();
    mission::SendMissionEvent(std::string(kFailedEvent), std::string(kFailedMode),
                              levels::SavedLevel(levels::SavedLevelRead::kTest));
    mission::ResetMainBanners();
}

void GameManager::Drop_in_Water() {
    Log::Info(kWaterLog);
    if (!MissionContinue) return;
    // Cleared before the delayed calls are set up, so a second contact during the six seconds
    // cannot schedule another failure panel.
    MissionContinue = false;
    PlayOneShot(WaterSound, kOutcomeVolume);
    if (CurrentPlane) {
        if (WaterSplash) {
            GameObject::Instantiate(WaterSplash, CurrentPlane->GetTransform().Position(),
                                    Quaternion::Identity());
        }
        // Pilot input goes off at once, while the body stays in the simulation and sinks against
        // the raised drag until Mission_Failed immobilizes the aircraft.
        if (auto* pilot = CurrentPlane->GetComponent<PilotInput>()) pilot->SetEnabled(false);
        if (auto* body = CurrentPlane->GetComponent<Rigidbody>()) body->SetDrag(kSinkingDrag);
    }
    SetCameraFollowing(false);
    ResetCamera = true;
    Invoke(&GameManager::Mission_Failed, kWaterPanelDelay);
    // The camera easing stops at five seconds, one second before the failure panel appears.
    Invoke(&GameManager::StopCameraReset, kWaterCameraEase);
}

// Takes the same course as the water ending but leaves the body's drag alone. Here the panel and
// the end of the camera easing share one delay of four seconds.
void GameManager::Player_Got_Hit() {
    if (!MissionContinue) return;
    MissionContinue = false;
    PlayOneShot(CrashSound, kOutcomeVolume);
    if (CurrentPlane) {
        if (auto* pilot = CurrentPlane->GetComponent<PilotInput>()) pilot->SetEnabled(false);
    }
    SetCameraFollowing(false);
    ResetCamera = true;
    Invoke(&GameManager::Mission_Failed, kCrashPanelDelay);
    Invoke(&GameManager::StopCameraReset, kCrashCameraEase);
}

// The aircraft can still crash or hit water during the three seconds. Mission_Complete then finds
// MissionContinue cleared and returns, so the failure stands.
Routine GameManager::win_game() {
    co_await WaitSeconds(kTaskCompleteDelay);
    Mission_Complete();
}

}  // namespace bv
