#pragma once

#include "platform/scene/scene.h"

namespace bv::scenes {

/// A small flight test bench: a runway beside a town, a circuit of rings, and an aircraft
/// that a scripted pilot flies through the rings with the player's controls, reporting its
/// state in the log once a second ("flight demo: ..."). It holds the build list's first
/// place until the game's own scenes take it.
void BuildFlightDemoScene(Scene& scene);

}  // namespace bv::scenes
