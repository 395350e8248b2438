#pragma once
// The pieces the main menu scene is assembled from, one source each: the garage stage with
// the ten aircraft, the main menu with its settings and quit panels, the garage screen, the
// level selection and the loading overlays. Each fills the fields of `Vehicle_selection` it
// lays out.
//
// Buttons are named after the operation their click calls, with its argument
// ("Level_To_Play 16"); a button that calls several is named after the first.

#include <functional>
#include <string>

#include "menus/vehicle_selection.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "scenes/ui_kit.h"

namespace bv::scenes {

/// A handler that calls `op` on the menu's controller while it exists.
template <typename... Args>
std::function<void()> Do(Vehicle_selection& vs, void (Vehicle_selection::*op)(Args...),
                         Args... args) {
    return [target = Ref<Vehicle_selection>(&vs), op, args...] {
        if (Vehicle_selection* v = target.Get()) (v->*op)(args...);
    };
}

/// A handler that shows or hides `panel`.
std::function<void()> ShowPanel(GameObject* panel, bool show);

namespace menu_look {
/// Screens that cover the hangar (level selection, loading).
inline constexpr Color kScreen = Color::Rgb8(11, 22, 42);
/// Cards of the menu are solid: the bright main menu must not show through them.
inline constexpr Color kCard = Color::Rgb8(20, 34, 60);
inline constexpr Color kBar = Color::Rgb8(10, 20, 38, 215);
inline constexpr Color kStarLit = ui::palette::kStarLit;
inline constexpr Color kStarDim = Color::Rgb8(60, 72, 96);
inline constexpr Color kLockShade = Color::Rgb8(10, 18, 34, 248);
inline constexpr Color kCoin = Color::Rgb8(255, 196, 40);
}  // namespace menu_look

/// A band across the whole width of the screen, whatever its shape, along its top or bottom.
Image* Band(std::string name, GameObject* parent, bool top, float height);
/// A coin icon with the balance beside it; returns the balance text.
Text* CoinCounter(std::string name, GameObject* parent, ui::Place place);
/// A padlock drawn from panels, filling `parent`'s middle at `size`.
void Padlock(GameObject* parent, ui::Place place, Color color);
/// The lit turntable, the ten aircraft (one shown at a time) and the orbit's centre.
void BuildGarageStage(Vehicle_selection& vs);
void BuildMainMenu(Vehicle_selection& vs, GameObject* canvas);
void BuildGarageScreen(Vehicle_selection& vs, GameObject* canvas);
void BuildLevelScreen(Vehicle_selection& vs, GameObject* canvas);
/// Quit confirmation over everything but the loading screens.
void BuildQuitPanel(Vehicle_selection& vs, GameObject* canvas);
/// `Loading`, `LevelLockWarning`, `LoadingAdvert` and `DummyLoading`.
void BuildLoadingOverlays(Vehicle_selection& vs, GameObject* canvas);

}  // namespace bv::scenes
