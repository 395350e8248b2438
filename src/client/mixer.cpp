/*
 * Keeps a list of playing voices and, on each Mix call, steps through their clips at a fractional
 * position and adds them into a stereo buffer. One mutex guards the list and the master volume;
 * Mix holds it while it works through the voices, so calls from other threads wait for it. An
 * ended voice is marked by a negative position and erased after the loop, because erasing inside
 * it would upset the iteration.
 */
#include "client/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/math/math.h"

namespace bv::client {

void Mixer::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
                  const VoiceParams& params, float startSeconds) {
    // Silent clips (known only by their length) have nothing to mix.
    if (!clip || !clip->HasSamples() || clip->Frequency() <= 0) return;
    std::lock_guard lock(mutex_);
    // Starting an id that is already playing replaces its voice.
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
    voices_.push_back(
        {id, clip, params, std::max(0.0, static_cast<double>(startSeconds) * clip->Frequency())});
}

void Mixer::Change(VoiceId id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == id) v.params = params;
    }
}

void Mixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = mathf::Clamp01(volume);
}

int Mixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.clip;
        // The voice is skipped without moving its position, so it later goes on from the same
        // place.
        if (v.params.paused || v.params.volume <= 0.0f) continue;
        const int ch = clip.Channels();
        const auto& s = clip.Samples();
        const auto length = static_cast<double>(s.size() / static_cast<size_t>(ch));
        if (length < 1.0) {
            v.position = -1.0;
            continue;
        }
        // Clip frames per output frame: pitch 2 on a 24000 Hz clip at 48000 Hz output gives 1.
        // Negative pitch counts as 0, since a position run below zero would mark the voice as
        // ended.
        const double step =
            static_cast<double>(std::max(0.0f, v.params.pitch)) * clip.Frequency() / rate_;
        const float gain = v.params.volume;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.params.loop) {
                    v.position = -1.0;  // ended: dropped below
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            // Linear interpolation between neighbouring frames; a looping voice reads its
            // first frame after its last.
            const auto i0 = static_cast<size_t>(v.position);
            const double frac = v.position - static_cast<double>(i0);
            size_t i1 = i0 + 1;
            if (i1 >= static_cast<size_t>(length)) i1 = v.params.loop ? 0 : i0;
            for (int c = 0; c < 2; ++c) {
                // Mono feeds both sides; of more than two channels only the first two are heard.
                const size_t k = static_cast<size_t>(std::min(c, ch - 1));
                const float a = s[i0 * static_cast<size_t>(ch) + k];
                const float b = s[i1 * static_cast<size_t>(ch) + k];
                out[f * 2 + c] += (a + static_cast<float>(frac) * (b - a)) * gain;
            }
            v.position += step;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position < 0.0; });
    // Clamping comes after the master volume, so a sum of 1.5 at master 0.5 comes out as 0.75, not
    // cut.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
}

}  // namespace bv::client
