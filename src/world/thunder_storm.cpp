#include "world/thunder_storm.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace bv {

struct ThunderStorm::Look {
    static constexpr Color kZenith = Color::Rgb8(58, 64, 78);
    static constexpr Color kHorizon = Color::Rgb8(110, 116, 126);
    static constexpr Color kFog = Color::Rgb8(96, 102, 112);
};

void ThunderStorm::OnEnable() {
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Look::kFog;
    rs.fogStartDistance = 150.0f;
    rs.fogEndDistance = 1800.0f;
    rs.skyZenithColor = Look::kZenith;
    rs.skyHorizonColor = Look::kHorizon;
    rs.ambientLight = Color::Rgb8(70, 74, 86);
    if (Light* l = sun.Get(); l && !saved_) {
        normalIntensity_ = l->Intensity();
        saved_ = true;
        l->SetIntensity(normalIntensity_ * 0.45f);
    }
    InvokeRepeating(&ThunderStorm::Flash, 3.0f, 7.0f);
}

void ThunderStorm::OnDisable() { CancelInvoke(&ThunderStorm::Flash); }

void ThunderStorm::Flash() {
    if (Light* l = sun.Get()) l->SetIntensity(normalIntensity_ * 2.2f);
    Invoke(&ThunderStorm::FlashOff, 0.12f);
    if (AudioSource* a = audio.Get(); a && thunder) a->PlayOneShot(thunder, 0.8f);
}

void ThunderStorm::FlashOff() {
    if (Light* l = sun.Get()) l->SetIntensity(normalIntensity_ * 0.45f);
}

}  // namespace bv
