/*
 * Builds clips from a length alone, from interleaved samples, or as a generated tone that takes
 * the sample path as well. The constructor is private, so a clip leaves its factory already
 * normalised, with a finite length of 0 or more and whole frames of samples in -1..1. The public
 * methods offer no way to change it afterwards.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/math/math.h"

namespace bv {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds) {
    // make_shared could not reach the private constructor.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->length_ = std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency) {
    if (channels < 1 || channels > 8 || frequency < 1) {
        Log::Error("AudioClip '" + name + "': refused " + std::to_string(channels) +
                   " channels at " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    // Must come before the length is computed: 7 samples in 2 channels are cut to 6, which are 3
    // frames.
    samples.resize(samples.size() -
                   samples.size() % static_cast<size_t>(channels));  // whole frames only
    for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    clip->length_ = static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
                    static_cast<float>(frequency);
    clip->samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hertz, float seconds,
                                           int frequency) {
    // Written as a negation so that NaN lands here too. The result is an empty clip, or null with
    // an error when the frequency is below 1.
    if (frequency < 1 || !(seconds > 0.0f)) return FromSamples(std::move(name), {}, 1, frequency);
    const size_t count = static_cast<size_t>(seconds * static_cast<float>(frequency));
    const float fade = 0.005f * static_cast<float>(frequency);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frequency);
        // The distance to the nearer end sets the level. At 22050 Hz the fade spans 110.25
        // samples, so sample 55 plays at about half level and the first and last are 0.
        float edge = std::min(static_cast<float>(i), static_cast<float>(count - 1 - i));
        float envelope = std::min(1.0f, edge / fade);
        samples[i] = 0.5f * envelope * std::sin(2.0f * kPi * hertz * t);
    }
    return FromSamples(std::move(name), std::move(samples), 1, frequency);
}

}  // namespace bv
