#pragma once

#include "platform/scene.h"

namespace bv::scenes {

/// A small scene that exercises the engine until the game's own scenes take its place.
void BuildDemoScene(Scene& scene);

}  // namespace bv::scenes
