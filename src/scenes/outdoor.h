#pragma once
// What every outdoor scene shares besides the city and the sky: the detail camera that
// draws the small things over the main camera's picture, each layer to its own distance,
// and the water's swaying texture.

#include <memory>

#include "platform/core/ref.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "scenes/sky_dome.h"

namespace bv {
class Camera;
class GameObject;
class Light;
class MovingWaterSingleton;
class ParticleSystem;
class RealSky;
}  // namespace bv

namespace bv::scenes {

/// Whether the outdoor scenes get their painted sky and moving water. Off, the cameras clear
/// to the horizon's colour and the water lies still and plain: what a frame costs without
/// them (the command line's benchmark switch).
struct OutdoorLook {
    static inline bool skyAndWater = true;
};

/// Takes the running scene's sky and moving water out and puts them back: how a benchmark
/// measures what they cost within one run.
class SkyWaterSwitch {
public:
    void Set(bool shown);

private:
    void Find();
    Ref<RealSky> sky_;
    Ref<GameObject> skyCamera_;
    Ref<Camera> main_;
    Ref<MovingWaterSingleton> mover_;
    std::shared_ptr<Texture> ripples_;
    bool found_ = false;
};

/// A camera on a child of `main`'s object drawing the small things (trees and houses, set
/// pieces, effects) into its picture, through the same lens, each layer only out to its
/// distance (`LimitRenderDistance`). The main camera keeps to layer 0, as the sky leaves it.
Camera* AddDetailCamera(Camera& main);

/// Ripples for the river and the sea, tiling seamlessly: made once per process.
std::shared_ptr<Texture> WaterTexture();

/// Gives `water` its ripples, tiled over the world, and a `MovingWaterSingleton` that sways
/// them. Returns the object carrying the component.
GameObject* DressWater(const std::shared_ptr<Material>& water);

/// What far copies of the city's blocks may leave out (every scene over the city).
FarCopySettings CityFarCopies();

/// The scene's sun, high in the south-west, warm white, casting soft shadows.
Light* AddSun(float intensity);

/// Lights an outdoor scene over the city: the sky's colours, linear fog in its haze from
/// `fogStart` to `fogEnd` metres (when `fog`), the ambient light and the city's far copies,
/// and adds the scene's sun (`AddSun`), which it returns.
Light* LightOutdoors(const SkyLook& sky, bool fog, float fogStart, float fogEnd,
                     float sunIntensity);

/// One of three sheets of rain hanging round a camera (0 ahead, 1 to the left, 2 to the
/// right), on the effects layer; `density` scales how many streaks fall.
ParticleSystem* RainSheet(GameObject* camera, int index, float density = 1.0f);

/// The aircraft's zone sensor meets the task zones and nothing else.
void SenseZonesOnly();

}  // namespace bv::scenes
