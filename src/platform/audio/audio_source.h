#pragma once
// A component that plays clips: one main clip (Play, Stop, loop) and any number of
// one-shots laid over it (button clicks). Sounds are not positioned in space. They run
// on real time, so a paused game (time scale 0) still plays its menu clicks.

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/core/behaviour.h"

namespace bv {

class AudioSource : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    /// Changing the clip does not stop the one playing.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }

    /// Starts the main clip from the beginning (again, if it was playing). A source that is
    /// switched off or inactive refuses with an error in the log, as does a missing clip.
    void Play();
    /// Plays `clip` once over whatever plays, at the source's volume times `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    /// Stops the main clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    /// The main clip is playing (one-shots do not count); false while paused.
    bool IsPlaying() const;
    /// Seconds into the main clip.
    float Time() const;

    float Volume() const { return volume_; }
    /// Clamped to 0..1; voices already playing follow.
    void SetVolume(float v);
    float Pitch() const { return pitch_; }
    /// Clamped to 0..3.
    void SetPitch(float p);
    bool Loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool Mute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    bool PlayOnAwake() const { return playOnAwake_; }
    /// Starts the clip each time the source is switched on or its object is shown.
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool Paused() const { return paused_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    VoiceId mainVoice_ = 0;  // 0: the main clip is not playing
};

/// The listener's volume over every sound, 0..1 (0 is the game's "sound off"). Values
/// outside are clamped when the mix reads them. Kept for the whole process, as the game
/// sets it once in its menu and expects it in every scene.
class AudioListener {
public:
    static inline float volume = 1.0f;
    /// A second gain over the mix, 0..1, apart from `volume`: a service's full-screen view
    /// (an advert) silences the game with it and gives the sound back as it was, whatever
    /// the game wrote to `volume` meanwhile. The game never writes it.
    static inline float interruptionGain = 1.0f;
};

}  // namespace bv
