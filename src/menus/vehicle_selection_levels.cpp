// Level and mode selection: the locks of the level buttons, the mode gate, starting a level
// and the scene loads that follow, and the gameplay scene prepared in the background while
// the player is still in the menu.

#include <algorithm>
#include <string>

#include "menus/menu_services.h"
#include "menus/vehicle_selection.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "state/level_table.h"
#include "state/saved_keys.h"
#include "state/scene_fallback.h"
#include "state/scene_list.h"

namespace bv {
namespace {

constexpr int kPlayerNoDefault = 0;
/// The lock pass opens level 1 on a fresh install; the mode gate reads the same absence
/// as 0, closed.
constexpr int kLockPassDefault = 1;
constexpr int kModeGateDefault = 0;
/// From this "Level_Unlocked" on, the mode gate opens the modes and levels 16 and 26.
constexpr int kModesOpenAt = 15;
/// Indices of levels 16 and 26, which open with the modes.
constexpr size_t kModeLevels[] = {15, 25};

void SetInteractable(const Ref<Button>& button, bool on) {
    if (Button* b = button.Get()) b->SetInteractable(on);
}

}  // namespace

void Vehicle_selection::garage_to_Level() {
    Click();
    ShowOrHide(LevelSelectionPanel, true);
    ShowOrHide(VehicleSelectionPanel, false);
    Prefs::SetInt(keys::kPlayerNo, temp);
    ShowCar(temp, false);
    temp = Prefs::GetInt(keys::kPlayerNo, kPlayerNoDefault);
    ShowCar(temp, false);
    Locking();
}

void Vehicle_selection::Locking() {
    // Level 1 is open to everyone: a save that says otherwise must not lock a player out
    // of the whole game.
    int unlocked = std::max(Prefs::GetInt(keys::kLevelUnlocked, kLockPassDefault), 1);
    for (size_t i = 0; i < Locks.size(); ++i) {
        bool open = static_cast<int>(i) < unlocked;
        ShowOrHide(Locks[i], !open);
        if (i < all_levels.size()) SetInteractable(all_levels[i], open);
    }
    // A player on the keys starts at the newest open level, the one most likely played next.
    for (size_t i = 0; i < all_levels.size(); ++i) {
        if (Button* b = all_levels[i].Get())
            b->SetFirstSelected(static_cast<int>(i) + 1 ==
                                std::min(unlocked, static_cast<int>(all_levels.size())));
    }
    ShowBestStars();
}

void Vehicle_selection::ShowBestStars() {
    for (size_t i = 0; i < level_stars.size(); ++i) {
        int best = Prefs::GetInt(keys::LevelStarsKey(static_cast<int>(i) + 1), 0);
        for (size_t k = 0; k < level_stars[i].size(); ++k) {
            ShowOrHide(level_stars[i][k], best > static_cast<int>(k));
        }
    }
}

void Vehicle_selection::update_modes() {
    bool open = Prefs::GetInt(keys::kLevelUnlocked, kModeGateDefault) >= kModesOpenAt;
    for (const Ref<Button>& mode : modes) SetInteractable(mode, open);
    for (const Ref<GameObject>& lock : mode_locks) ShowOrHide(lock, !open);
    for (size_t i : kModeLevels) {
        if (i < all_levels.size()) SetInteractable(all_levels[i], open);
        if (i < Locks.size()) ShowOrHide(Locks[i], !open);
    }
}

void Vehicle_selection::Level_To_Garage() {
    Click();
    ShowOrHide(LevelSelectionPanel, false);
    ShowCar(temp, true);
    ShowOrHide(VehicleSelectionPanel, true);
    CameraMovement = true;
    menus::ShowInterstitial();
}

void Vehicle_selection::Level_To_Play(int no) {
    Click();
    ShowOrHide(Loading, true);
    Prefs::SetInt(keys::kCurrentLevel, no);
    if (Step intro = IntroStep(no)) {
        Invoke(intro, kIntroDelay);
    } else {
        Invoke(&Vehicle_selection::delay1, kPlainDelay);
        ShowOrHide(LevelLockWarning, true);
    }
}

Vehicle_selection::Step Vehicle_selection::IntroStep(int level) {
    const levels::LevelRow* row = levels::Find(level);
    switch (row ? row->intro : levels::Intro::None) {
        case levels::Intro::CutScene:
            return &Vehicle_selection::load_cutScene;
        case levels::Intro::Storm:
            return &Vehicle_selection::thumder_storm;
        case levels::Intro::Rescue:
            return &Vehicle_selection::load_rescue;
        case levels::Intro::None:
            break;
    }
    return nullptr;
}

void Vehicle_selection::LoadNextScene() {
    // Once per visit: a level pressed in the menu's very first frame may have started it
    // already, and a second load would be prepared for nothing.
    if (async) return;
    async = SceneManager::LoadSceneAsync(scenes_list::kGameplayIndex);
    if (async) async->allowSceneActivation = false;
}

void Vehicle_selection::DummyLoadingOff() { ShowOrHide(DummyLoading, false); }

void Vehicle_selection::load_cutScene() { LoadIntro(scenes_list::kCutSceneName); }

void Vehicle_selection::thumder_storm() { LoadIntro(scenes_list::kThunderStormName); }

void Vehicle_selection::load_rescue() { LoadIntro(scenes_list::kRescueSceneName); }

void Vehicle_selection::delay1() {
    // A level pressed in the menu's first frame falls due before the background load was
    // started: start it now, already allowed to open.
    if (!async) LoadNextScene();
    if (async) async->allowSceneActivation = true;
}

void Vehicle_selection::LoadIntro(std::string_view scene) {
    if (scenes_list::InBuildList(scene)) {
        SceneManager::LoadScene(scene);
        return;
    }
    // The stored level is then played without its intro, from the load already prepared.
    scenes_list::SayFallBack(std::string(1, '\'').append(scene).append(1, '\''),
                             scenes_list::kGameplayIndex);
    delay1();
}

}  // namespace bv
