#pragma once
// The main menu scene, build index 1: the garage stage with its orbiting camera, which
// carries the menu's controller `Vehicle_selection`, and the menu's screens: main menu,
// settings, garage, level selection, quit, and the loading and advert overlays.

#include "platform/scene/scene.h"

namespace bv::scenes {

void BuildMenuScene(Scene& scene);

}  // namespace bv::scenes
