// In-mission navigation: pause, the quit dialog, going home, the next mission, restarting,
// the extra level's level chooser, the rate pop-up, the minimap switch, the brake and the
// game speed.
//
// Scenes that are not in the build list yet (the intro scenes) are replaced by the nearest
// playable one: the level to play is always stored first, so the gameplay scene plays it
// without the intro; a build without the menu goes home to the splash, the front door.

#include <string>

#include "mission/game_manager.h"
#include "mission/mission_services.h"
#include "platform/app/application.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scrollbar.h"
#include "state/build_settings.h"
#include "state/level_table.h"
#include "state/saved_keys.h"
#include "state/saved_level.h"
#include "state/scene_fallback.h"
#include "state/scene_list.h"

namespace bv {
namespace {

/// The game runs on for this long after the pause panel opens, then freezes.
constexpr float kPauseFreezeDelay = 0.5f;
/// Throttle taken off per frame while the brake is held.
constexpr float kBrakePerFrame = 0.009f;
constexpr int kMiniMapCanvasChild = 1;
/// Volume of the click when a button leaves the mission.
constexpr float kLeaveClickVolume = 0.7f;
/// The rate pop-up counter once the player has rated; it never counts again.
constexpr int kRated = 10;
/// The counter value above which the pop-up opens.
constexpr int kRateEvery = 4;
constexpr int kReviewDone = 5;

/// Loads an intro scene, or the gameplay scene (which plays the stored level) without it.
void LoadIntro(int index) { scenes_list::LoadOrFallBack(index, scenes_list::kGameplayIndex); }

void LoadIntro(std::string_view name) {
    scenes_list::LoadOrFallBack(name, scenes_list::kGameplayIndex);
}

void LoadMainMenu() {
    scenes_list::LoadOrFallBack(scenes_list::kMainMenuIndex, scenes_list::kSplashIndex);
}

}  // namespace

void GameManager::Pause_Resume() {
    if (IsShown(PausePanel)) {
        // A resume inside the half second must not let the pending freeze land on a
        // running game with no pause panel to leave it by.
        CancelInvoke(&GameManager::stop_audio);
        Time::SetTimeScale(1.0f);
        AudioListener::volume = 1.0f;
        ShowOrHide(PausePanel, false);
        ShowOrHide(GamePlay, true);
        ShowMiniMap();
        mission::ResetMainBanners();
        return;
    }
    HideMiniMap();
    Invoke(&GameManager::stop_audio, kPauseFreezeDelay);
    ShowOrHide(PausePanel, true);
    ShowOrHide(GamePlay, false);
    mission::ShowInterstitial();
}

void GameManager::stop_audio() {
    Time::SetTimeScale(0.0f);
    AudioListener::volume = 0.0f;
}

void GameManager::Quit() {
    if (IsShown(QuitPanel)) {
        Time::SetTimeScale(1.0f);
        AudioListener::volume = 1.0f;
        ShowOrHide(QuitPanel, false);
        ShowOrHide(GamePlay, true);
        ShowMiniMap();
        return;
    }
    HideMiniMap();
    Time::SetTimeScale(0.0f);
    AudioListener::volume = 0.0f;
    ShowOrHide(QuitPanel, true);
    ShowOrHide(GamePlay, false);
}

void GameManager::Quit_Yes() { Application::Quit(); }

void GameManager::Home() {
    PlayOneShot(button_sound, kLeaveClickVolume);
    // The menu must not open frozen.
    if (IsShown(PausePanel)) Pause_Resume();
    ShowOrHide(Loading, true);
    LoadMainMenu();
}

void GameManager::NextMission() {
    PlayOneShot(button_sound, kLeaveClickVolume);
    ShowOrHide(Loading, true);
    const levels::Intro intro =
        levels::NextMissionIntro(levels::SavedLevel(levels::SavedLevelRead::kTest));
    if (intro == levels::Intro::CutScene) {
        Prefs::SetInt(keys::kCurrentLevel, CurrentLevelNumber + 1);
        LoadIntro(scenes_list::kCutSceneIndex);
    } else if (intro == levels::Intro::Storm) {
        Prefs::SetInt(keys::kCurrentLevel, CurrentLevelNumber + 1);
        LoadIntro(scenes_list::kThunderStormIndex);
    } else {
        Prefs::SetInt(keys::kCurrentLevel,
                      check_level ? levels::kExtraLevel : CurrentLevelNumber + 1);
        SceneManager::LoadScene(scenes_list::kGameplayIndex);
    }
}

void GameManager::RestartMission() {
    PlayOneShot(button_sound, kLeaveClickVolume);
    ShowOrHide(Loading, true);
    if (IsShown(PausePanel)) Pause_Resume();
    if (check_level) {
        // The new scene sets the flag again when it reads level 36.
        Prefs::SetInt(keys::kCurrentLevel, levels::kExtraLevel);
        check_level = false;
    }
    const levels::Intro intro =
        levels::RestartIntro(levels::SavedLevel(levels::SavedLevelRead::kTest));
    if (intro == levels::Intro::CutScene) {
        LoadIntro(scenes_list::kCutSceneName);
    } else if (intro == levels::Intro::Storm) {
        LoadIntro(scenes_list::kThunderStormName);
    } else {
        SceneManager::LoadScene(scenes_list::kGameplayIndex);
    }
}

void GameManager::WinAd() { NextMission(); }

void GameManager::FailAD() { RestartMission(); }

void GameManager::level_selection(int index) {
    Prefs::SetInt(keys::kCurrentLevel, index);
    // The flag means level 36 is being played; a level picked from its chooser is a plain
    // mission again, or its next and restart would send the player back to level 36.
    check_level = index == levels::kExtraLevel;
    SceneManager::LoadScene(scenes_list::kGameplayName);
}

void GameManager::Rate_us() {
    Prefs::SetInt(keys::kReview, kReviewDone);
    if (IsShown(RateUsPopUP)) rateUspopUp_close();
    Prefs::SetInt(keys::kFuelTank, kRated);
    Application::OpenURL(build::StoreListingUrl());
}

void GameManager::rateUspopUp() {
    int count = Prefs::GetInt(keys::kFuelTank, 0);
    if (count != kRated) {
        ++count;
        Prefs::SetInt(keys::kFuelTank, count);
    }
    if (count > kRateEvery && count != kRated) {
        ShowOrHide(RateUsPopUP, true);
        Prefs::SetInt(keys::kFuelTank, 0);
    }
}

void GameManager::rateUspopUp_close() { ShowOrHide(RateUsPopUP, false); }

void GameManager::ShowMiniMap() {
    GameObject* holder = MiniMap ? MiniMap->Child(kMiniMapCanvasChild) : nullptr;
    if (auto* canvas = holder ? holder->GetComponent<Canvas>() : nullptr) canvas->SetEnabled(true);
}

void GameManager::HideMiniMap() {
    GameObject* holder = MiniMap ? MiniMap->Child(kMiniMapCanvasChild) : nullptr;
    if (auto* canvas = holder ? holder->GetComponent<Canvas>() : nullptr) canvas->SetEnabled(false);
}

void GameManager::play_click() {
    PlayOneShot(button_sound, 1.0f);
    Log::Info("playing audio");
}

void GameManager::breaking_true() { is_break = true; }

void GameManager::breaking_false() { is_break = false; }

void GameManager::breaks() {
    if (!is_break) return;
    if (Scrollbar* t = throttle.Get()) t->SetValue(t->Value() - kBrakePerFrame);
}

void GameManager::active_screen() { ShowOrHide(level_select, true); }

void GameManager::time_0() { Time::SetTimeScale(1.0f); }

void GameManager::time_1() { Time::SetTimeScale(1.5f); }

void GameManager::time_2() { Time::SetTimeScale(2.0f); }

void GameManager::StopCameraReset() { ResetCamera = false; }

}  // namespace bv
