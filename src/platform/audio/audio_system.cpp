/*
 * Keeps each sound as a voice with its own clock and a copy of the settings last sent to the
 * device. Sources start, stop and refresh voices directly; OnDraw then picks up settings changed
 * without a Refresh, advances the clocks and ends what has run out. A voice ends by its clock
 * here, not by a report from the device.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"

namespace bv {

namespace {
// clamp would let a NaN through, and a NaN master never equals sentMaster_, so OnDraw would send
// it again on each draw.
float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

float ListenerVolume() {
    return Unit(AudioListener::volume) * Unit(AudioListener::interruptionGain);
}
}  // namespace

AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {
    sentMaster_ = ListenerVolume();
    device_->SetMasterVolume(sentMaster_);
}

AudioSystem::~AudioSystem() {
    for (const Voice& v : voices_) {
        // A source can outlive the system, so none keeps the id of a voice that is gone.
        if (AudioSource* s = v.source.Get()) s->mainVoice_ = 0;
    }
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    for (const Voice& v : voices_) device_->Stop(v.id);
    device_ = std::move(device);
    device_->SetMasterVolume(sentMaster_);
    for (const Voice& v : voices_) {
        device_->Start(v.id, v.clip, v.sent, static_cast<float>(v.position));
    }
}

VoiceParams AudioSystem::ParamsOf(const AudioSource& s, const Voice& v) {
    VoiceParams p;
    // A muted voice runs on silently, so unmuting picks it up further along. The cap matters for
    // scales above 1: 0.8 times 2 is sent as 1.
    p.volume = s.Mute() ? 0.0f : std::min(1.0f, s.Volume() * v.volumeScale);
    p.pitch = s.Pitch();
    p.loop = !v.oneShot && s.Loop();
    p.paused = s.Paused();
    return p;
}

VoiceId AudioSystem::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot,
                           float volumeScale) {
    Voice v;
    v.id = nextId_++;
    // 0 means "no voice" in mainVoice_, so it is never handed out as an id.
    if (nextId_ == 0) nextId_ = 1;
    v.source = Ref<AudioSource>(&source);
    v.owner = &source;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.sent = ParamsOf(source, v);
    device_->Start(v.id, v.clip, v.sent, 0.0f);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::End(size_t index) {
    Voice& v = voices_[index];
    device_->Stop(v.id);
    // The id is compared because a one-shot ending must leave the source's main voice as it is.
    if (AudioSource* s = v.source.Get(); s && s->mainVoice_ == v.id) s->mainVoice_ = 0;
    voices_.erase(voices_.begin() + static_cast<long>(index));
}

void AudioSystem::Stop(const AudioSource& source, bool mainOnly) {
    // Backwards, since End erases entry i and shifts only the later ones, which were already
    // visited.
    for (size_t i = voices_.size(); i-- > 0;) {
        const Voice& v = voices_[i];
        if (v.owner == &source && (!mainOnly || !v.oneShot)) End(i);
    }
}

void AudioSystem::Refresh(const AudioSource& source) {
    for (Voice& v : voices_) {
        if (v.owner != &source) continue;
        VoiceParams p = ParamsOf(source, v);
        if (p == v.sent) continue;
        v.sent = p;
        device_->Change(v.id, p);
    }
}

float AudioSystem::Position(VoiceId id) const {
    for (const Voice& v : voices_) {
        if (v.id == id) return static_cast<float>(v.position);
    }
    return 0.0f;
}

void AudioSystem::OnDraw() {
    float master = ListenerVolume();
    if (master != sentMaster_) {
        sentMaster_ = master;
        device_->SetMasterVolume(master);
    }
    const double dt = Engine::Current().Clock().unscaledDeltaTime;
    for (size_t i = voices_.size(); i-- > 0;) {
        Voice& v = voices_[i];
        AudioSource* s = v.source.Get();
        if (!s) {
            End(i);
            continue;
        }
        VoiceParams p = ParamsOf(*s, v);
        if (!(p == v.sent)) {
            v.sent = p;
            device_->Change(v.id, p);
        }
        if (p.paused) continue;
        // Pitch scales the clock: at 2 a 3 s clip ends after 1.5 s, at 0 it stands still.
        v.position += dt * p.pitch;
        const double length = v.clip->Length();
        if (v.position < length) continue;
        if (p.loop && length > 0.0) {
            // The overshoot is kept: a 2 s loop at 2.01 goes on from 0.01. A clip of zero length
            // ends even when looping.
            v.position = std::fmod(v.position, length);
        } else {
            End(i);
        }
    }
}

}  // namespace bv
