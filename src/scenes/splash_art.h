#pragma once
// The splash's pictures, painted in code once a process: an evening sky, the sun's glow,
// the city's skyline against it and an aircraft crossing it with its trail.

#include <memory>

#include "platform/render/texture.h"

namespace bv::scenes::art {

/// From the deep blue overhead to the warm band over the horizon, top to bottom; it
/// stretches to any screen without showing it.
std::shared_ptr<Texture> EveningSky();
/// A soft white glow, brightest in the middle (tinted by its image).
std::shared_ptr<Texture> Glow();
/// Towers rising toward downtown in the middle, a hazy row behind, lit windows: 2048 x 400
/// pixels, drawn wider than any screen from 4:3 to 21:9 so its edges never show.
std::shared_ptr<Texture> Skyline();
/// A light aircraft seen from below, nose to the right.
std::shared_ptr<Texture> Aircraft();
/// A trail fading out to the left.
std::shared_ptr<Texture> Trail();

}  // namespace bv::scenes::art
