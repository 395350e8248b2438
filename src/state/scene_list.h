#pragma once
// The game's scenes: build indices and exact names. The level to play never travels with a
// scene change; it is always in the saved key "CurrentLevel" first.

#include <string_view>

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

/// Levels whose start (from the menu, next mission or restart) plays "cut_scene" first.
constexpr bool HasCutSceneIntro(int level) {
    return level == 16 || level == 18 || level == 20 || level == 22 || level == 24;
}
/// Levels that play "thunder_strom" first.
constexpr bool HasStormIntro(int level) {
    return level == 17 || level == 19 || level == 21 || level == 23 || level == 25;
}
/// Levels that play "rescue_scene" first, from the menu only.
constexpr bool HasRescueIntro(int level) { return level == 28 || level == 31 || level == 34; }
/// A plain level opens the gameplay scene directly from the menu.
constexpr bool IsPlainLevel(int level) {
    return !HasCutSceneIntro(level) && !HasStormIntro(level) && !HasRescueIntro(level);
}

}  // namespace bv::scenes_list
