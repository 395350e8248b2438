#pragma once
// The sky of every outdoor scene: a dome textured with a painted sky (a gradient from the
// zenith to a horizon that melts into the scene's fog, and drifting clouds), turned slowly
// by `RealSky` and drawn by its sky camera behind everything; the sun's disc and glow stand
// still on the same layer while the clouds pass. The dome lies far below the city, where
// only the sky camera looks.

#include <cstdint>
#include <memory>

#include "platform/math/math.h"
#include "platform/render/texture.h"

namespace bv {
class Camera;
class Light;
class RealSky;
}  // namespace bv

namespace bv::scenes {

struct SkyLook {
    Color zenith;
    Color horizon;
    /// What the sky fades into at and under the horizon: the scene's fog.
    Color haze;
    /// 0 clear .. 1 overcast.
    float cloudCover = 0.4f;
    /// Clouds in full light, and their shaded undersides.
    Color cloudLit = Color::Rgb8(250, 250, 252);
    Color cloudShade = Color::Rgb8(178, 188, 204);
    uint32_t seed = 1;
};

/// A fair day over the city (the gameplay scene's fog and colours).
SkyLook FairSky();
/// Heavy, dark clouds over the storm's fog.
SkyLook StormSky();

/// The painted sky for `look`: made once per look and process, then shared (from any thread).
std::shared_ptr<Texture> SkyTexture(const SkyLook& look);

struct SkyOptions {
    std::shared_ptr<Texture> picture;
    /// Degrees a second the clouds turn.
    float turnSpeed = 0.6f;
    /// The sun whose disc is drawn (none under a storm).
    const Light* sun = nullptr;
};

/// Builds the sky object with its `RealSky` for `mainCamera`. Build it after the cameras
/// that move, so the sky camera turns with them in the same frame. Null (and nothing built)
/// while `OutdoorLook::skyAndWater` is off.
RealSky* BuildSky(Camera* mainCamera, const SkyOptions& options);

}  // namespace bv::scenes
