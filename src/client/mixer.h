#pragma once
// The client's software mixer: every voice the audio system started, resampled to the
// output rate by its pitch, scaled by its volume and the listener's, summed to stereo.
// Voices are changed from the main thread and mixed on the audio thread, so every entry
// point locks.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"

namespace bv::client {

class Mixer : public AudioDevice {
public:
    explicit Mixer(int outputRate) : rate_(outputRate) {}

    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
               float startSeconds) override;
    void Change(VoiceId id, const VoiceParams& params) override;
    void Stop(VoiceId id) override;
    void SetMasterVolume(float volume) override;

    /// Fills `frames` stereo frames (interleaved left, right) with the mix; voices that
    /// reach their clip's end without looping are dropped.
    void Mix(float* out, int frames);
    int VoiceCount() const;
    int OutputRate() const { return rate_; }

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position;  // in clip frames
    };
    const int rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float master_ = 1.0f;
};

}  // namespace bv::client
