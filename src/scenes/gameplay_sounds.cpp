// The mission's sounds, synthesised: a click, a rising fanfare, a falling failure tune, a
// crash, a splash and thunder. Made once per process from a fixed seed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/math.h"
#include "scenes/gameplay_parts.h"

namespace bv::scenes {
namespace {

constexpr int kRate = 22050;

class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t state_ = 0xB415u;
};

std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f);
}

/// Adds a tone of `hz` from `start` for `length` seconds with a quick attack and decay.
void AddTone(std::vector<float>& s, float hz, float start, float length, float gain) {
    size_t from = static_cast<size_t>(start * kRate);
    size_t n = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < n && from + i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::min(1.0f, t * 80.0f) * std::exp(-t * 3.0f / length);
        // A square-ish tone (fundamental and two odd harmonics) reads as a game chime.
        float phase = 2.0f * kPi * hz * t;
        s[from + i] +=
            gain * env *
            (std::sin(phase) + 0.3f * std::sin(3.0f * phase) + 0.1f * std::sin(5.0f * phase));
    }
}

/// Noise through a one-pole low-pass, decaying over `length`.
std::vector<float> Rumble(float length, float cutoff, float decay, float gain) {
    std::vector<float> s = Silence(length);
    Noise noise;
    float y = 0.0f;
    float k = 1.0f - std::exp(-2.0f * kPi * cutoff / kRate);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        y += k * (noise.Next() - y);
        s[i] = gain * y * std::exp(-t * decay) * std::min(1.0f, t * 200.0f);
    }
    return s;
}

std::shared_ptr<AudioClip> Clip(const char* name, std::vector<float> s) {
    for (float& v : s) v = std::clamp(v, -1.0f, 1.0f);
    return AudioClip::FromSamples(name, std::move(s), 1, kRate);
}

/// A one-second loop of whole-hertz partials, so its end meets its start without a click.
std::vector<float> Hum(std::initializer_list<std::pair<float, float>> partials, float buzz) {
    std::vector<float> s = Silence(1.0f);
    Noise noise;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (auto [hz, gain] : partials) v += gain * std::sin(2.0f * kPi * hz * t);
        s[i] = v + buzz * noise.Next();
    }
    return s;
}

/// Filtered noise that loops: the last tenth fades into the first.
std::vector<float> LoopedNoise(float cutoff, float gain) {
    std::vector<float> s = Rumble(1.1f, cutoff, 0.0f, gain);
    size_t n = static_cast<size_t>(kRate);
    size_t fade = s.size() - n;
    for (size_t i = 0; i < fade; ++i) {
        float k = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * k + s[n + i] * (1.0f - k);
    }
    s.resize(n);
    return s;
}

MissionSounds Make() {
    MissionSounds m;
    std::vector<float> click = Silence(0.07f);
    AddTone(click, 1400.0f, 0.0f, 0.07f, 0.5f);
    m.click = Clip("Click", std::move(click));
    std::vector<float> win = Silence(1.6f);
    const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    for (int i = 0; i < 4; ++i)
        AddTone(win, notes[i], 0.14f * static_cast<float>(i), i == 3 ? 1.0f : 0.3f, 0.35f);
    m.win = Clip("Mission Complete", std::move(win));
    std::vector<float> fail = Silence(1.8f);
    const float down[] = {392.0f, 349.2f, 311.1f, 261.6f};
    for (int i = 0; i < 4; ++i)
        AddTone(fail, down[i], 0.3f * static_cast<float>(i), i == 3 ? 0.9f : 0.35f, 0.35f);
    m.fail = Clip("Mission Failed", std::move(fail));
    m.crash = Clip("Crash", Rumble(1.6f, 900.0f, 2.5f, 1.6f));
    m.water = Clip("Splash", Rumble(1.2f, 2500.0f, 3.5f, 1.2f));
    m.thunder = Clip("Thunder", Rumble(3.0f, 160.0f, 1.2f, 2.5f));
    m.propeller =
        Clip("Propeller Engine",
             Hum({{90.0f, 0.35f}, {180.0f, 0.2f}, {270.0f, 0.12f}, {45.0f, 0.15f}}, 0.04f));
    m.jet = Clip("Jet Engine", Hum({{220.0f, 0.1f}, {1760.0f, 0.05f}, {3520.0f, 0.03f}}, 0.18f));
    m.wind = Clip("Wind", LoopedNoise(700.0f, 0.9f));
    return m;
}

}  // namespace

const MissionSounds& Sounds() {
    static const MissionSounds sounds = Make();
    return sounds;
}

}  // namespace bv::scenes
