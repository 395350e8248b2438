#pragma once
// The game's build list: every scene the engine can load, by index and name.

#include <vector>

#include "platform/scene/scene.h"

namespace bv::scenes {

std::vector<SceneEntry> BuildList();

}  // namespace bv::scenes
