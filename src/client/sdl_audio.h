#pragma once
// The desktop's sound output: an SDL audio device whose callback pulls the mixer.

#include <memory>
#include <string>

#include "client/mixer.h"

namespace bv::client {

class SdlAudio : public AudioDevice {
public:
    /// Opens the default output. On failure (no sound card, as on a build machine) returns
    /// null and fills `error`; the game then runs silent on the null device.
    static std::unique_ptr<SdlAudio> Open(std::string& error);
    ~SdlAudio() override;

    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
               float startSeconds) override {
        mixer_->Start(id, clip, params, startSeconds);
    }
    void Change(VoiceId id, const VoiceParams& params) override { mixer_->Change(id, params); }
    void Stop(VoiceId id) override { mixer_->Stop(id); }
    void SetMasterVolume(float volume) override { mixer_->SetMasterVolume(volume); }

private:
    SdlAudio() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<Mixer> mixer_;
    unsigned int device_ = 0;
};

}  // namespace bv::client
