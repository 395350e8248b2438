/*
 * Computes mono clips sample by sample from sines and noise, shaped by envelopes and simple
 * filters. Each method sizes its buffer with Frames, fills it and moves it into
 * AudioClip::FromSamples. The loops close in two ways: EngineHum fits whole cycles into its
 * length, while Wind makes extra frames and has CloseLoop blend its tail into its start.
 */
#include "platform/audio/procedural_clips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/white_noise.h"
#include "platform/math/math.h"

namespace bv {
namespace {

constexpr float kTwoPi = 2.0f * kPi;

using Noise = WhiteNoise;

// Rounds down but gives at least one frame, even for a zero or negative length: 0.03 s is 661.5,
// so 661 frames.
size_t Frames(float seconds) {
    return static_cast<size_t>(std::max(1.0f, seconds * ProceduralClips::kFrequency));
}

/// The two ends blended over `fade` frames so the loop runs on smoothly.
void CloseLoop(std::vector<float>& s, size_t fade) {
    // At most half the clip, so that the head and the tail never overlap.
    fade = std::min(fade, s.size() / 2);
    const size_t n = s.size();
    std::vector<float> head(s.begin(), s.begin() + static_cast<long>(fade));
    for (size_t i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(fade);
        // The tail fades into the start, which is then cut from the front.
        s[n - fade + i] = s[n - fade + i] * (1.0f - t) + head[i] * t;
    }
    // The clip gets `fade` frames shorter. With 10 frames and a fade of 4, the last frame is three
    // quarters old frame 3 and the new first is old frame 4, so the two follow on.
    s.erase(s.begin(), s.begin() + static_cast<long>(fade));
}

}  // namespace

std::shared_ptr<AudioClip> ProceduralClips::EngineHum(std::string name, float baseHertz,
                                                      float seconds) {
    // Whole cycles of the base and its beat, so the end meets the start.
    const float cycles = std::max(1.0f, std::round(baseHertz * seconds));
    // The pitch gives way to the length: 90.2 Hz over 2 s is 180.4 cycles, rounded to 180, so the
    // hum sounds at 90 Hz.
    const float hz = cycles / seconds;
    // Aims at 3 beats a second, in whole beats: 2.5 s holds 8 of them, at 3.2 Hz.
    const float beat = std::max(1.0f, std::round(3.0f * seconds)) / seconds;
    const size_t n = Frames(seconds);
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kFrequency;
        const float p = kTwoPi * hz * t;
        // Harmonics must be whole multiples of p to close with the loop; the fixed phase offsets
        // do not disturb that.
        float v = 0.5f * std::sin(p) + 0.25f * std::sin(2.0f * p + 0.3f) +
                  0.12f * std::sin(3.0f * p + 1.1f) + 0.06f * std::sin(5.0f * p);
        v *= 0.8f + 0.2f * std::sin(kTwoPi * beat * t);
        // The four amplitudes add up to 0.93 and the beat factor peaks at 1, so samples stay below
        // 0.56.
        s[i] = v * 0.6f;
    }
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, kFrequency);
}

std::shared_ptr<AudioClip> ProceduralClips::Wind(std::string name, float seconds) {
    const size_t fade = Frames(0.5f);
    // CloseLoop cuts `fade` frames off again, so the default clip still lasts its 4 s.
    const size_t n = Frames(seconds) + fade;
    std::vector<float> s(n);
    Noise noise{0x9E3779B9u};
    float low = 0.0f, lower = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        // Two one-pole filters turn white noise into a soft roar.
        low += (noise.Next() - low) * 0.08f;
        lower += (low - lower) * 0.08f;
        const float t = static_cast<float>(i) / kFrequency;
        // One swell lasts exactly `seconds`, so the extra tail is as loud as the start it is
        // blended into.
        const float swell = 0.7f + 0.3f * std::sin(kTwoPi * t / seconds);
        s[i] = lower * 2.5f * swell;
    }
    CloseLoop(s, fade);
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, kFrequency);
}

std::shared_ptr<AudioClip> ProceduralClips::Beep(std::string name, float hertz, float seconds) {
    const size_t n = Frames(seconds);
    std::vector<float> s(n);
    // A rise over 44 frames, about 2 ms, keeps the start from clicking; a shorter clip rises over
    // all its frames.
    const size_t attack = std::min<size_t>(n, kFrequency / 500);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kFrequency;
        const float env = (i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f) *
                          std::pow(1.0f - static_cast<float>(i) / static_cast<float>(n), 2.0f);
        s[i] = 0.5f * env * std::sin(kTwoPi * hertz * t);
    }
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, kFrequency);
}

std::shared_ptr<AudioClip> ProceduralClips::Click(std::string name) {
    const size_t n = Frames(0.03f);
    std::vector<float> s(n);
    Noise noise{0x1234567u};
    for (size_t i = 0; i < n; ++i) {
        // Falls to 1/e every 4 ms, so at the clip's end, 30 ms in, less than a thousandth is left
        // and the cut is not heard.
        const float env = std::exp(-static_cast<float>(i) / (kFrequency * 0.004f));
        const float t = static_cast<float>(i) / kFrequency;
        s[i] = env * (0.35f * noise.Next() + 0.45f * std::sin(kTwoPi * 1800.0f * t));
    }
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, kFrequency);
}

std::shared_ptr<AudioClip> ProceduralClips::Chime(std::string name) {
    const size_t note = Frames(0.18f);
    // Three slots for two notes: the second starts at 0.18 s and has two slots to ring in.
    const size_t n = note * 3;
    std::vector<float> s(n, 0.0f);
    const float notes[2] = {659.25f, 987.77f};  // E5 then B5
    for (int k = 0; k < 2; ++k) {
        const size_t begin = note * static_cast<size_t>(k);
        // Each note runs to the clip's end and is added in, so the first still rings under the
        // second.
        for (size_t i = begin; i < n; ++i) {
            const float t = static_cast<float>(i - begin) / kFrequency;
            // The second factor is a 2.5 ms rise from zero, so neither note starts with a click.
            const float env = std::exp(-t * 6.0f) * std::min(1.0f, t * 400.0f);
            s[i] +=
                0.35f * env *
                (std::sin(kTwoPi * notes[k] * t) + 0.3f * std::sin(kTwoPi * 2.0f * notes[k] * t));
        }
    }
    // The tail of the last note fades to silence at the clip's end.
    for (size_t i = n - note / 2; i < n; ++i)
        s[i] *= static_cast<float>(n - i) / static_cast<float>(note / 2);
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, kFrequency);
}

std::shared_ptr<AudioClip> ProceduralClips::Crash(std::string name, float seconds) {
    const size_t n = Frames(seconds);
    std::vector<float> s(n);
    Noise noise{0xC0FFEEu};
    float low = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(n);
        // The noise darkens as it dies away, like debris settling.
        const float cutoff = 0.5f * (1.0f - x) + 0.03f;
        // `low` moves this share of the way to each new noise value; as the share falls from 0.53
        // to about 0.03, fast changes are smoothed out.
        low += (noise.Next() - low) * cutoff;
        s[i] = low * std::pow(1.0f - x, 2.5f) * 0.9f;
    }
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, kFrequency);
}

}  // namespace bv
