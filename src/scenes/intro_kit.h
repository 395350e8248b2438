#pragma once
// What the three intro scenes are made of: the city under its sky with moving water, one
// camera that every shot moves (the sky camera turns with it), the cinema's black bars
// with a caption and the skip hint, the scene's music, and a few set pieces (a helicopter,
// people who turn to watch).

#include <memory>
#include <string>

#include "platform/audio/coming_clip.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "platform/render/material.h"
#include "scenes/sky_dome.h"

namespace bv {
class Camera;
class Light;
class RealSky;
}  // namespace bv

namespace bv::scenes {

struct IntroWorld {
    Camera* camera = nullptr;
    Light* sun = nullptr;
    /// The water every river, sea and flood surface shares.
    std::shared_ptr<Material> water;
};

/// The weather of an intro.
struct IntroWeather {
    SkyLook sky = FairSky();
    bool fog = true;
    float fogStart = 900.0f;
    float fogEnd = 4200.0f;
    float sunIntensity = 1.1f;
    bool sunDisc = true;
};

/// The city, its sun and water and the intro's camera at `at`, looking toward `lookAt`.
/// Build the intro's set after it and finish it with `FinishIntro`.
IntroWorld BuildIntroWorld(const IntroWeather& weather, Vector3 at, Vector3 lookAt);

/// The last pieces of an intro: its sky (built last, so the sky camera turns with the
/// camera in the same frame), the bars with the caption and the skip hint (and the skip
/// itself), and its music.
RealSky* FinishIntro(const IntroWorld& world, const IntroWeather& weather,
                     const std::string& caption, ComingClip music);

/// A helicopter hovering with its rotor turning: a body with gravity off and a box
/// collider, ready to be thrown.
GameObject* Helicopter(std::string name, Vector3 at, float heading, Color paint);

/// A person standing at `at` (a small figure of a few boxes), on the props layer.
GameObject* Person(GameObject* parent, Vector3 at, Color clothes);

/// An intro's aircraft on its straight run (`move_plane`, the intro's controller): the
/// model of garage aircraft `model` at `at`, tagged "Player", on a kinematic body with a
/// trigger of `triggerSize`, its propellers turning.
GameObject* RunningAircraft(int model, Vector3 at, Vector3 triggerSize);

/// Makes the propellers of an aircraft model turn.
void SpinPropellers(GameObject* model);

/// A mark riding with `parent` at `offset` in its own frame (a chase position).
Transform* Mark(std::string name, GameObject* parent, Vector3 offset);

}  // namespace bv::scenes
