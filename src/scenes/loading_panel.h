#pragma once
// Loading panels and their animated indicators, for every scene that waits on a load or an
// advert: the splash, the menu's loading panels and the gameplay scene's.

#include <string>

#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "scenes/ui_kit.h"

namespace bv::scenes {

/// Which indicator a loading panel shows, by the component that animates it.
enum class LoadingLook {
    /// `Loading`: an arc that spins and breathes.
    BreathingRing,
    /// `loadingbar`: a bar that fills and starts again.
    Bar,
    /// `loadingcolorful`: the same bar in the colours of a sunrise.
    ColorfulBar,
    /// `loadingtext`: a bar with its percentage and a status line.
    PercentBar,
    /// `rotatetotate`: a fading arc that turns anticlockwise.
    Spinner,
    /// `SimpleLoading`: a fading arc that turns clockwise.
    ClockwiseSpinner,
    /// `simplerotate`: five dots that step round clockwise.
    SteppingDots,
};

/// Seconds a bar takes to fill once.
inline constexpr float kBarSeconds = 2.0f;

/// The indicator of `look` in `place` under `parent`, tinted `color`: the picture with its
/// component (bars over a track; the percentage bar with its two texts above it). Returns
/// the object that carries the component.
GameObject* LoadingIndicator(GameObject* parent, ui::Place place, LoadingLook look,
                             Color color = ui::palette::kAccent);

/// A loading panel under `canvas`: a dark screen over everything behind it (it takes the
/// touches, so nothing behind is pressed while it shows), `caption` in the middle and the
/// indicator below. Built hidden; its owner shows it.
GameObject* LoadingPanel(std::string name, GameObject* canvas, std::string caption,
                         LoadingLook look);

}  // namespace bv::scenes
