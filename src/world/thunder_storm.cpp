/*
 * Sets the fog, sky colours and light when enabled, then starts a repeating flash that brightens
 * sun and clouds and schedules its own end. Both flash steps scale the sun's saved normal
 * intensity and not its current one, so brightness does not build up from strike to strike.
 */
#include "world/thunder_storm.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "world/real_sky.h"

namespace bv {
namespace {

constexpr float kDimmed = 0.45f;
constexpr float kFlashed = 2.2f;
/// How much brighter the clouds glow while the lightning lasts.
constexpr float kSkyFlash = 1.9f;

}  // namespace

void ThunderStorm::OnEnable() {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = kFog;
    rs.fogStartDistance = 150.0f;
    rs.fogEndDistance = 1800.0f;
    rs.skyZenithColor = kZenith;
    rs.skyHorizonColor = kHorizon;
    rs.ambientLight = Color::Rgb8(70, 74, 86);
    // `saved_` stops a second enable from taking the dimmed sun for the normal one: 1.0 would
    // become 0.45 and then 0.2025.
    if (Light* l = sun.Get(); l && !saved_) {
        normalIntensity_ = l->Intensity();
        saved_ = true;
        l->SetIntensity(normalIntensity_ * kDimmed);
    }
    if (RealSky* s = sky.Get(); s && stormSky) s->SetDayTime(stormSky);
    InvokeRepeating(&ThunderStorm::Flash, firstFlash, flashEvery);
}

void ThunderStorm::OnDisable() { CancelInvoke(&ThunderStorm::Flash); }

void ThunderStorm::Flash() {
    if (Light* l = sun.Get()) l->SetIntensity(normalIntensity_ * kFlashed);
    TintSky(kSkyFlash);
    // At 0.12 s the flash is over long before the next strike, 7 s later by default.
    Invoke(&ThunderStorm::FlashOff, 0.12f);
    if (AudioSource* a = audio.Get(); a && thunder) a->PlayOneShot(thunder, 0.8f);
}

void ThunderStorm::FlashOff() {
    if (Light* l = sun.Get()) l->SetIntensity(normalIntensity_ * kDimmed);
    TintSky(1.0f);
}

// Equal channels change the brightness without shifting the hue, and 1.0 is plain white, which
// ends the glow.
void ThunderStorm::TintSky(float brightness) {
    RealSky* s = sky.Get();
    Material* m = s ? s->SkyMaterial() : nullptr;
    if (m) m->SetColor({brightness, brightness, brightness, 1.0f});
}

}  // namespace bv
