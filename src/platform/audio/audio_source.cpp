/*
 * Turns play, pause and stop calls on a source into requests to the engine's audio system. Playing
 * creates that system when needed, while the other calls use it only if it already exists. The id
 * of the main voice is kept here, with 0 for none, and it decides what IsPlaying and Time report.
 * Enabling the source may start it, and disabling it stops it.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace bv {
namespace {

constexpr std::string_view kNullOneShot = "PlayOneShot was called with a null AudioClip.";
constexpr std::string_view kDisabledPlay = "Can not play a disabled audio source: ";
constexpr std::string_view kNoClip = "AudioSource has no clip to play: ";

AudioSystem* Existing() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

// NaN is caught first because std::clamp would return it unchanged.
float Clamped(float v, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, hi); }

}  // namespace

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Error(std::string(kDisabledPlay) + GetGameObject()->Name());
        return;
    }
    if (!clip_) {
        Log::Error(std::string(kNoClip) + GetGameObject()->Name());
        return;
    }
    AudioSystem& audio = Engine::Current().GetOrAddSystem<AudioSystem>();
    // The stop comes before the new voice exists, so it cannot end that one, and paused_ is
    // cleared before Start is given this source.
    audio.Stop(*this, true);
    paused_ = false;
    mainVoice_ = audio.Start(*this, clip_, false, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Error(kNullOneShot);
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Error(std::string(kDisabledPlay) + GetGameObject()->Name());
        return;
    }
    // The returned id is not kept, so a one-shot does not affect IsPlaying or Time. The scale has
    // no upper limit here.
    Engine::Current().GetOrAddSystem<AudioSystem>().Start(
        *this, std::move(clip), true, std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale));
}

void AudioSource::Stop() {
    paused_ = false;
    if (AudioSystem* audio = Existing()) audio->Stop(*this, false);
    mainVoice_ = 0;
}

void AudioSource::Pause() {
    // The flag is set before Refresh, which is handed this source.
    paused_ = true;
    if (AudioSystem* audio = Existing()) audio->Refresh(*this);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioSystem* audio = Existing()) audio->Refresh(*this);
}

bool AudioSource::IsPlaying() const { return mainVoice_ != 0 && !paused_; }

float AudioSource::Time() const {
    AudioSystem* audio = Existing();
    return audio && mainVoice_ ? audio->Position(mainVoice_) : 0.0f;
}

void AudioSource::SetVolume(float v) { volume_ = Clamped(v, 1.0f); }

void AudioSource::SetPitch(float p) { pitch_ = Clamped(p, 3.0f); }

void AudioSource::OnEnable() {
    // The clip test spares a source without a clip the error that Play would log at each enabling.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace bv
