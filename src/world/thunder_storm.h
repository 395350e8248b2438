#pragma once
// The storm: a darker, foggier sky with heavy clouds while shown, and lightning with
// thunder now and then. The flash lights the scene and the clouds alike.

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bv {

class AudioClip;
class AudioSource;
class Light;
class RealSky;
class Texture;

class ThunderStorm : public Behaviour {
public:
    /// The storm's colours; its sky picture is made to melt into its fog at the horizon.
    static constexpr Color kZenith = Color::Rgb8(58, 64, 78);
    static constexpr Color kHorizon = Color::Rgb8(110, 116, 126);
    static constexpr Color kFog = Color::Rgb8(96, 102, 112);

    Ref<Light> sun;
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> thunder;
    /// The scene's sky, and the storm's picture for it (kept when either is missing).
    Ref<RealSky> sky;
    std::shared_ptr<Texture> stormSky;
    /// Seconds to the first lightning once the storm shows, and between strikes.
    float firstFlash = 3.0f;
    float flashEvery = 7.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Flash();
    void FlashOff();

private:
    void TintSky(float brightness);

    float normalIntensity_ = 1.0f;
    bool saved_ = false;
};

}  // namespace bv
