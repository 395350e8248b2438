#pragma once
// Build index 0 until the menus exist: the game's title on a sky-blue screen for two
// seconds, then the gameplay scene, which plays the level in "CurrentLevel".

#include "platform/scene/scene.h"

namespace bv::scenes {

void BuildSplashScene(Scene& scene);

}  // namespace bv::scenes
