// Pause, the quit dialog, the minimap switch and the brake: the in-mission navigation the
// start, frame and outcome rules call on.

#include "mission/game_manager.h"
#include "mission/mission_services.h"
#include "platform/audio_source.h"
#include "platform/time.h"
#include "platform/ui_canvas.h"
#include "platform/ui_scrollbar.h"

namespace bv {
namespace {

/// The game runs on for this long after the pause panel opens, then freezes.
constexpr float kPauseFreezeDelay = 0.5f;
/// Throttle taken off per frame while the brake is held.
constexpr float kBrakePerFrame = 0.009f;
constexpr int kMiniMapCanvasChild = 1;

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

void GameManager::ShowMiniMap() {
    GameObject* holder = MiniMap ? MiniMap->Child(kMiniMapCanvasChild) : nullptr;
    if (auto* canvas = holder ? holder->GetComponent<Canvas>() : nullptr) canvas->SetEnabled(true);
}

void GameManager::HideMiniMap() {
    GameObject* holder = MiniMap ? MiniMap->Child(kMiniMapCanvasChild) : nullptr;
    if (auto* canvas = holder ? holder->GetComponent<Canvas>() : nullptr) canvas->SetEnabled(false);
}

void GameManager::breaks() {
    if (!is_break) return;
    if (Scrollbar* t = throttle.Get()) t->SetValue(t->Value() - kBrakePerFrame);
}

void GameManager::active_screen() { ShowOrHide(level_select, true); }

void GameManager::StopCameraReset() { ResetCamera = false; }

}  // namespace bv
