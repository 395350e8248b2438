#include "platform/audio/procedural_music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/audio/white_noise.h"
#include "platform/math/math.h"

namespace bv {
namespace {

constexpr float kRate = static_cast<float>(ProceduralMusic::kFrequency);

/// One period of a sine, looked up with linear blending: a score is millions of
/// oscillator samples, and the table keeps rendering one a matter of milliseconds.
class SineTable {
public:
    static constexpr int kSize = 2048;
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            table_[static_cast<size_t>(i)] = std::sin(2.0f * kPi * static_cast<float>(i) / kSize);
    }
    /// `phase` in cycles, any value.
    float operator()(double phase) const {
        const double wrapped = phase - std::floor(phase);
        const double at = wrapped * kSize;
        const auto i = static_cast<size_t>(at);
        const float frac = static_cast<float>(at - static_cast<double>(i));
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    std::array<float, kSize + 1> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

using Noise = WhiteNoise;

/// How an instrument speaks: attack and release in seconds, and how long it can ring.
struct Voice {
    float attack;
    float release;
    /// Decay to 1/e, in seconds, while held (0: holds its level).
    float decay;
    float level;
};

Voice VoiceOf(Instrument i) {
    switch (i) {
        case Instrument::Pad:
            return {0.45f, 0.9f, 0.0f, 0.10f};
        case Instrument::Pluck:
            return {0.004f, 0.25f, 0.45f, 0.20f};
        case Instrument::Bell:
            return {0.002f, 1.2f, 0.9f, 0.13f};
        case Instrument::Bass:
            return {0.01f, 0.08f, 0.0f, 0.26f};
        case Instrument::Strings:
            return {0.03f, 0.12f, 0.35f, 0.09f};
        case Instrument::Kick:
            return {0.001f, 0.05f, 0.16f, 0.55f};
        case Instrument::Snare:
            return {0.001f, 0.05f, 0.09f, 0.22f};
        case Instrument::HiHat:
            return {0.001f, 0.02f, 0.025f, 0.06f};
    }
    return {0.01f, 0.1f, 0.0f, 0.1f};
}

/// A soft limit like tanh, from a few multiplications (a score is millions of samples).
float SoftClip(float x) {
    x = std::clamp(x, -3.0f, 3.0f);
    return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}

/// One sample of a pitched instrument at `t` seconds, `hz` its frequency.
float Tone(Instrument i, double t, float hz) {
    const SineTable& sin = Sine();
    const double p = t * hz;
    switch (i) {
        case Instrument::Pad: {
            // Two voices a few cents apart beat slowly against each other, an octave over them.
            const float a = sin(p * 1.0023) + sin(p * 0.9977);
            return 0.5f * a + 0.22f * sin(p * 2.0) + 0.08f * sin(p * 3.0);
        }
        case Instrument::Pluck:
            return sin(p) + 0.45f * sin(p * 2.0) + 0.18f * sin(p * 3.0);
        case Instrument::Bell:
            // The partial that is not a whole multiple is what makes it a bell.
            return sin(p) + 0.35f * sin(p * 2.76) + 0.12f * sin(p * 5.4);
        case Instrument::Bass: {
            const float v = sin(p) + 0.35f * sin(p * 2.0);
            return SoftClip(v * 1.4f);
        }
        case Instrument::Strings:
            return sin(p) + 0.5f * sin(p * 2.0) + 0.33f * sin(p * 3.0) + 0.25f * sin(p * 4.0);
        case Instrument::Kick:
        case Instrument::Snare:
        case Instrument::HiHat:
            break;
    }
    return 0.0f;
}

void AddNote(std::vector<float>& out, const MusicNote& n, float beatSeconds, Noise& noise) {
    const Voice v = VoiceOf(n.instrument);
    const float held = std::max(0.0f, n.beats) * beatSeconds;
    float length = held + v.release;
    if (v.decay > 0.0f) length = std::min(length, v.decay * 7.0f + v.release);
    const auto start = static_cast<size_t>(std::max(0.0f, n.beat) * beatSeconds * kRate);
    const auto count = static_cast<size_t>(length * kRate);
    const float hz = ProceduralMusic::Hertz(n.pitch);
    const float gain = v.level * std::clamp(n.velocity, 0.0f, 1.0f);
    float previous = 0.0f;
    // The envelope runs sample by sample: a rise, a decay by a constant factor while the
    // key is held, a straight fall once it is let go.
    const float decayStep = v.decay > 0.0f ? std::exp(-1.0f / (v.decay * kRate)) : 1.0f;
    const float attackStep = v.attack > 0.0f ? 1.0f / (v.attack * kRate) : 1.0f;
    const float releaseStep = 1.0f / (v.release * kRate);
    const auto heldFrames = static_cast<size_t>(held * kRate);
    float rise = 0.0f, decay = 1.0f, fall = 1.0f;
    // The kick's falling pitch, e^(-30 t), likewise.
    const float sweepStep = std::exp(-30.0f / kRate);
    float sweep = 1.0f;
    for (size_t k = 0; k < count && start + k < out.size(); ++k) {
        const float t = static_cast<float>(k) / kRate;
        rise = std::min(1.0f, rise + attackStep);
        if (k >= heldFrames) fall = std::max(0.0f, fall - releaseStep);
        const float env = rise * decay * fall;
        decay *= decayStep;
        float s = 0.0f;
        switch (n.instrument) {
            case Instrument::Kick: {
                // A thump: the pitch falls from 120 Hz to 45 Hz in its first moment (the
                // phase is the running sum of that falling frequency).
                const float phase = 45.0f * t + 2.5f * (1.0f - sweep);
                sweep *= sweepStep;
                s = Sine()(static_cast<double>(phase));
                break;
            }
            case Instrument::Snare:
                s = 0.7f * noise.Next() + 0.5f * Sine()(180.0 * t);
                break;
            case Instrument::HiHat: {
                // Only the top of the noise: each sample less the one before it.
                const float white = noise.Next();
                s = white - previous;
                previous = white;
                break;
            }
            default:
                s = Tone(n.instrument, t, hz);
                break;
        }
        out[start + k] += s * env * gain;
    }
}

}  // namespace

float ProceduralMusic::BeatSeconds(const MusicScore& score) {
    return score.beatsPerMinute > 0.0f ? 60.0f / score.beatsPerMinute : 0.0f;
}

float ProceduralMusic::Hertz(int pitch) {
    return 440.0f * std::pow(2.0f, static_cast<float>(pitch - 69) / 12.0f);
}

std::shared_ptr<AudioClip> ProceduralMusic::Render(std::string name, const MusicScore& score) {
    const float beat = BeatSeconds(score);
    const float seconds = beat * std::max(0.0f, score.lengthBeats);
    if (!(seconds > 0.0f)) return AudioClip::FromSamples(std::move(name), {}, 1, kFrequency);
    const auto frames = static_cast<size_t>(seconds * kRate);
    // Room for what rings past the end: folded back to the start of a loop, kept (up to
    // its last sound) at the end of a sting.
    constexpr float kTail = 3.0f;
    std::vector<float> s(frames + static_cast<size_t>(kTail * kRate), 0.0f);
    Noise noise{0x2545F491u};
    for (const MusicNote& n : score.notes) AddNote(s, n, beat, noise);
    if (score.loop) {
        for (size_t i = frames; i < s.size(); ++i) s[i % frames] += s[i];
        s.resize(frames);
    } else {
        size_t last = s.size();
        while (last > frames && std::fabs(s[last - 1]) < 1e-4f) --last;
        s.resize(last);
    }
    // A soft limit rather than a clip when notes pile up.
    for (float& v : s) v = SoftClip(v * score.gain);
    return AudioClip::FromSamples(std::move(name), std::move(s), 1, kFrequency);
}

}  // namespace bv
