#pragma once
// The game's scenes: build indices and exact names. The level to play never travels with a
// scene change; it is always in the saved key "CurrentLevel" first.

#include <string_view>

#include "state/level_table.h"

namespace bv::scenes_list {

/// Splash: runs `StartScene`, reached by the engine at launch. Its name is ours to choose.
constexpr int kSplashIndex = 0;
constexpr std::string_view kSplashName = "splash";
/// Main menu with garage and level selection: `Vehicle_selection`. Reached by index only.
constexpr int kMainMenuIndex = 1;
constexpr std::string_view kMainMenuName = "main_menu";
/// Gameplay: `GameManager`, every mission 1-36. Reached by index and by name.
constexpr int kGameplayIndex = 2;
constexpr std::string_view kGameplayName = "Level 1";
/// Intro before levels 16, 18, 20, 22 and 24.
constexpr int kCutSceneIndex = 3;
constexpr std::string_view kCutSceneName = "cut_scene";
/// Storm intro before levels 17, 19, 21, 23 and 25 (the name is spelt this way).
constexpr int kThunderStormIndex = 4;
constexpr std::string_view kThunderStormName = "thunder_strom";
/// Rescue intro before levels 28, 31 and 34; loaded by name only.
constexpr int kRescueSceneIndex = 5;
constexpr std::string_view kRescueSceneName = "rescue_scene";

/// The scene an intro is played in, or empty for none.
constexpr std::string_view IntroSceneName(levels::Intro intro) {
    switch (intro) {
        case levels::Intro::CutScene:
            return kCutSceneName;
        case levels::Intro::Storm:
            return kThunderStormName;
        case levels::Intro::Rescue:
            return kRescueSceneName;
        case levels::Intro::None:
            break;
    }
    return {};
}

/// Whether starting `level` plays "cut_scene", "thunder_strom" or "rescue_scene" first (the
/// level table's intro column).
inline bool HasCutSceneIntro(int level) { return levels::HasIntro(level, levels::Intro::CutScene); }
inline bool HasStormIntro(int level) { return levels::HasIntro(level, levels::Intro::Storm); }
inline bool HasRescueIntro(int level) { return levels::HasIntro(level, levels::Intro::Rescue); }
/// A plain level opens the gameplay scene directly from the menu.
inline bool IsPlainLevel(int level) { return levels::HasIntro(level, levels::Intro::None); }

}  // namespace bv::scenes_list
