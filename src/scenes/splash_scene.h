#pragma once
// Build index 0, the splash: the game's name over an evening sky and the city's skyline,
// a loading bar, and the star-rating panel `StartScene` shows at the launch its counter
// picks. `StartScene` then moves on to the main menu.

#include "platform/scene/scene.h"

namespace bv::scenes {

void BuildSplashScene(Scene& scene);

}  // namespace bv::scenes
