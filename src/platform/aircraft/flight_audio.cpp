/*
 * Drives two looping sounds from the flight controller's throttle and forward speed. Awake finds
 * or makes the sources, Start gives them clips and plays them, and Update sets pitch and volume.
 * Once stopsound is set, both Start and Update return at once.
 */
#include "platform/aircraft/flight_audio.h"

#include <algorithm>

#include "platform/aircraft/flight_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"

namespace bv {
namespace {

AudioSource* MakeLoop(GameObject* aircraft, const char* name) {
    GameObject* child = aircraft->FindChild(name);
    if (!child) child = GameObject::Create(name, aircraft);
    AudioSource* source = child->GetComponent<AudioSource>();
    if (!source) source = child->AddComponent<AudioSource>();
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    return source;
}

}  // namespace

AudioSource* FlightAudio::EngineSource() const { return engine_.Get(); }
AudioSource* FlightAudio::WindSource() const { return wind_.Get(); }

void FlightAudio::Awake() {
    controller_ = GetGameObject()->GetComponent<FlightController>();
    engine_ = MakeLoop(GetGameObject(), "EngineSound");
    wind_ = MakeLoop(GetGameObject(), "WindSound");
}

void FlightAudio::Start() {
    if (stopsound) return;
    const std::pair<AudioSource*, const std::shared_ptr<AudioClip>*> loops[] = {
        {engine_.Get(), &engineClip}, {wind_.Get(), &windClip}};
    for (auto [source, clip] : loops) {
        if (!source || !*clip) continue;
        source->SetClip(*clip);
        if (source->IsActiveAndEnabled()) source->Play();
    }
    // Sets the levels at once, so the loops do not begin at the sources' own pitch and volume.
    Update();
}

void FlightAudio::Update() {
    if (stopsound) return;
    FlightController* fc = controller_.Get();
    if (!fc) return;
    const float throttle = fc->Throttle();
    const float speedShare = std::clamp(fc->ForwardSpeed() / windFullSpeed, 0.0f, 1.0f);
    if (AudioSource* e = engine_.Get()) {
        // With the defaults, throttle 0.5 at 75 m/s gives 0.6 + 0.5 + 0.15 = 1.25.
        e->SetPitch(engineMinPitch + (engineMaxPitch - engineMinPitch) * throttle +
                    speedPitchBoost * speedShare);
        e->SetVolume(engineMinVolume + (engineMaxVolume - engineMinVolume) * throttle);
    }
    if (AudioSource* w = wind_.Get()) {
        // Squaring keeps the wind faint at low speed: half of windFullSpeed gives a quarter of
        // windMaxVolume.
        w->SetVolume(windMaxVolume * speedShare * speedShare);
        w->SetPitch(0.8f + 0.4f * speedShare);
    }
}

void FlightAudio::StopEngineSound() {
    // Also keeps Start from playing the loops when this is called before it.
    stopsound = true;
    if (AudioSource* e = engine_.Get()) e->Stop();
    if (AudioSource* w = wind_.Get()) w->Stop();
}

}  // namespace bv
