#pragma once
// Keeps the voices of every audio source, runs their clocks in step 8 of the frame (real
// time) and tells the audio device what starts, changes and stops.

#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace bv {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    /// Starts with a null device; the desktop client puts its own in.
    AudioSystem();
    ~AudioSystem() override;

    /// Replaces the device; voices that were playing go on, on the new one, where they were.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device_; }
    /// The null device, or null when another device is in.
    NullAudioDevice* Recorder() { return dynamic_cast<NullAudioDevice*>(device_.get()); }

    int VoiceCount() const { return static_cast<int>(voices_.size()); }

    void OnDraw() override;

    // Called by the sources.
    VoiceId Start(AudioSource& source, std::shared_ptr<AudioClip> clip, bool oneShot,
                  float volumeScale);
    /// The main voice only, or every voice of the source.
    void Stop(const AudioSource& source, bool mainOnly);
    /// Pushes changed volume, pitch, loop or pause of the source's voices to the device now.
    void Refresh(const AudioSource& source);
    float Position(VoiceId id) const;

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        const AudioSource* owner = nullptr;  // identity only, for sources being torn down
        std::shared_ptr<AudioClip> clip;
        bool oneShot = false;
        float volumeScale = 1.0f;
        double position = 0.0;
        VoiceParams sent;
    };
    static VoiceParams ParamsOf(const AudioSource& s, const Voice& v);
    void End(size_t index);

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float sentMaster_ = 1.0f;
};

}  // namespace bv
