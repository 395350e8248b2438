#pragma once
// Where sounds are heard. The audio system tells a device which voices start, change and
// stop; the desktop client provides one that mixes through SDL, and headless runs use the
// null device, which plays nothing and records what it was asked to play.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bv {

using VoiceId = uint32_t;

struct VoiceParams {
    /// 0..1, the source's volume with the one-shot scale and mute applied (not the
    /// listener's volume, which the device applies to the whole mix).
    float volume = 1.0f;
    /// Playback rate: 1 is normal, 2 an octave up; 0 holds the voice still.
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    bool operator==(const VoiceParams&) const = default;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Starts a voice from the beginning of `clip`, or from `startSeconds` into it.
    virtual void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
                       const VoiceParams& params, float startSeconds) = 0;
    virtual void Change(VoiceId id, const VoiceParams& params) = 0;
    /// Ends a voice; ids of voices already ended are ignored.
    virtual void Stop(VoiceId id) = 0;
    /// The listener's volume, 0..1, over everything.
    virtual void SetMasterVolume(float volume) = 0;
};

/// Plays nothing; remembers the latest requests so tests can read what the game played.
/// Headless, screenshot and benchmark runs (and windows without a sound device) keep it for
/// millions of frames, so it keeps only the last kKeptRequests of each kind.
class NullAudioDevice : public AudioDevice {
public:
    static constexpr size_t kKeptRequests = 1024;

    struct Started {
        VoiceId id;
        std::string clip;
        VoiceParams params;
        float startSeconds;
    };

    void Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
               float startSeconds) override;
    void Change(VoiceId id, const VoiceParams& params) override;
    void Stop(VoiceId id) override;
    void SetMasterVolume(float volume) override { masterVolume = volume; }

    /// The latest starts, changes and stops, oldest first.
    std::deque<Started> started;
    std::deque<std::pair<VoiceId, VoiceParams>> changes;
    std::deque<VoiceId> stopped;
    /// Every start, change and stop so far, including those no longer kept.
    uint64_t startCount = 0;
    uint64_t changeCount = 0;
    uint64_t stopCount = 0;
    /// Voices started and not yet stopped.
    std::vector<VoiceId> live;
    float masterVolume = 1.0f;
};

}  // namespace bv
