#pragma once
// A sound: a name, a length and, when the sound is known sample by sample, its samples.
// Clips are shared between sources through shared_ptr; the desktop device plays the
// samples, and a clip without them is timed but silent (headless runs).

#include <memory>
#include <string>
#include <vector>

namespace bv {

class AudioClip {
public:
    /// A clip known only by its length in seconds (negative lengths read as 0).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds);
    /// Interleaved samples in -1..1; the length follows from their count. A clip without
    /// channels or rate is refused with an error in the log (null).
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency);
    /// A mono sine tone with short fades at both ends, so it starts and stops without a click.
    static std::shared_ptr<AudioClip> Tone(std::string name, float hertz, float seconds,
                                           int frequency = 22050);

    const std::string& Name() const { return name_; }
    /// Seconds at pitch 1.
    float Length() const { return length_; }
    int Channels() const { return channels_; }
    /// Sample frames per second; 0 for a clip without samples.
    int Frequency() const { return frequency_; }
    bool HasSamples() const { return !samples_.empty(); }
    const std::vector<float>& Samples() const { return samples_; }

private:
    AudioClip() = default;

    std::string name_;
    float length_ = 0.0f;
    int channels_ = 1;
    int frequency_ = 0;
    std::vector<float> samples_;
};

}  // namespace bv
