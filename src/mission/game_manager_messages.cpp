// The instruction banner, each level's opening message and fuel budget, the tutorial of the
// first level and the next-mission banner.

#include <string>

#include "mission/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/time/routine.h"
#include "platform/ui/animated_text.h"
#include "state/level_table.h"

namespace bv {
namespace {

constexpr float kBannerSeconds = 5.0f;
constexpr float kIndicatorSeconds = 2.5f;
// As long as the banner itself stays up, so a hint's hide falls due just as the next hint is set.
// Either order leaves the banner showing, because SetInstructionText switches it on again and
// cancels a pending hide.
constexpr float kTutorialStepSeconds = 5.0f;
constexpr float kClickVolume = 0.7f;

constexpr std::string_view kThrottleHint =
    "Pull the throttle up to speed up and down to speed down";
constexpr std::string_view kYawHint = "Use yaw input to move laft or right";
constexpr std::string_view kClimbHint = "Move joystick verticle to get some height";
constexpr std::string_view kTurnHint = "Move joystick horizontal to turn left or right";
constexpr std::string_view kFollowHint = "Now follow the checkpoints to reach the destination.";

// Tutorial hint arrows.
constexpr int kThrottleArrow = 0;
constexpr int kYawArrow = 1;
constexpr int kJoystickArrow = 2;

/// Sets and replays the animated text on child 0 of a banner.
void Animate(GameObject* banner, std::string_view message) {
    // A banner without the child or its animated text is left as it is, so a partly wired scene
    // shows no message but keeps running.
    GameObject* line = banner ? banner->Child(0) : nullptr;
    auto* text = line ? line->GetComponent<AnimatedText>() : nullptr;
    if (!text) return;
    text->SetText(std::string(message));
    text->PlayFromFirstActionWithoutDelay();
}

GameObject* Indicator(GameObject* banner) {
    GameObject* holder = banner ? banner->Child(1) : nullptr;
    return holder ? holder->Child(0) : nullptr;
}

}  // namespace

void GameManager::Say(std::string_view message) {
    if (GameManager* gm = Instance.Get()) {
        gm->SetInstructionText(message);
    } else {
        Log::ErrorOnce("no mission controller", "no mission controller: banner message skipped");
    }
}

void GameManager::GameStartMessage() {
    const levels::LevelRow* row = levels::Find(CurrentLevelNumber);
    // Levels without a fuel budget open in silence and fly on a full gauge.
    if (!row || row->fuelTicks <= 0) return;
    // StartFuelTick reads this budget and starts no tick while it is 0, so it has to be stored
    // first. With 300 ticks, a full gauge loses 1/300 every 2 s and lasts 600 s.
    LevelTime = row->fuelTicks;
    if (CurrentLevelNumber == levels::kTutorialLevel) {
        StartRoutine(Tutorial_Steps());
    } else {
        SetInstructionText(row->openingMessage);
    }
}

void GameManager::SetInstructionText(std::string_view message) {
    GameObject* banner = InstructionText.Get();
    if (banner) banner->SetActive(true);
    if (GameObject* indicator = Indicator(banner)) indicator->SetActive(true);
    Animate(banner, message);
    // Drop the timers of the message before. Otherwise a message set 4 s after another would be
    // hidden after 1 s by the older timer, instead of getting its own 5 s.
    CancelInvoke(&GameManager::InsOff);
    CancelInvoke(&GameManager::Chup);
    Invoke(&GameManager::InsOff, kBannerSeconds);
    Invoke(&GameManager::Chup, kIndicatorSeconds);
}

void GameManager::InsOff() { ShowOrHide(InstructionText, false); }

// Hides the indicator alone; the text stays until InsOff, 2.5 s later.
void GameManager::Chup() {
    if (GameObject* indicator = Indicator(InstructionText.Get())) indicator->SetActive(false);
}

// Replays the hints without passing through GameStartMessage, so the fuel left in LevelTime is not
// refilled.
void GameManager::Tutorial() { StartRoutine(Tutorial_Steps()); }

// Runs as a timed sequence: throttle at 0 s, yaw at 5 s, then climb at 10 s, turn at 15 s and the
// checkpoint message at 20 s.
Routine GameManager::Tutorial_Steps() {
    ShowOrHide(TutorialArrows[kThrottleArrow], true);
    SetInstructionText(kThrottleHint);
    co_await WaitSeconds(kTutorialStepSeconds);
    ShowOrHide(TutorialArrows[kThrottleArrow], false);
    ShowOrHide(TutorialArrows[kYawArrow], true);
    SetInstructionText(kYawHint);
    co_await WaitSeconds(kTutorialStepSeconds);
    // Hidden before the early return, so that no arrow stays on screen when the sequence ends
    // here.
    ShowOrHide(TutorialArrows[kYawArrow], false);
    // The first level's circuit needs only throttle and yaw; the rest is for later levels.
    if (CurrentLevelNumber == levels::kTutorialLevel) co_return;
    ShowOrHide(TutorialArrows[kJoystickArrow], true);
    SetInstructionText(kClimbHint);
    co_await WaitSeconds(kTutorialStepSeconds);
    // The joystick arrow stays on through this step, since both hints are about the same control.
    SetInstructionText(kTurnHint);
    co_await WaitSeconds(kTutorialStepSeconds);
    ShowOrHide(TutorialArrows[kJoystickArrow], false);
    SetInstructionText(kFollowHint);
}

void GameManager::SetNextMissionText(std::string_view message) {
    ShowOrHide(NextMissionDescriptions, true);
    Animate(NextMissionDescriptions.Get(), message);
    // This banner has its own timer, so it and the instruction banner never hide each other.
    CancelInvoke(&GameManager::InsOffNext);
    Invoke(&GameManager::InsOffNext, kBannerSeconds);
}

void GameManager::InsOffNext() { ShowOrHide(NextMissionDescriptions, false); }

void GameManager::NextMissionDescription() { PlayOneShot(button_sound, kClickVolume); }

}  // namespace bv
