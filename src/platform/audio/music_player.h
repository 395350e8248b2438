#pragma once
// The music under the game's sounds: one looping track at a time, cross-faded into the
// next when a scene asks for another, and short stings over it. It lives on an object of
// its own that survives scene loads, so a track fades across the change of scene instead
// of stopping with it. Fades run on real time (a paused game still fades). The music
// plays at `volume` under the effects, and like every sound it follows the listener's
// volume.

#include <array>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class AudioSource;

class MusicPlayer : public Behaviour {
public:
    static constexpr float kDefaultFade = 1.5f;
    /// How fast a track makes way for a sting.
    static constexpr float kStingFade = 0.4f;
    /// The music's level: under the effects, which play at full volume.
    static constexpr float kDefaultVolume = 0.4f;
    /// Stings stand out a little over the music they interrupt.
    static constexpr float kStingBoost = 1.5f;
    /// The name of the object the player lives on.
    static constexpr const char* kObjectName = "Music";

    /// The running player, made on first use and kept across scene loads.
    static MusicPlayer& Get();
    /// The running player, or null before anything played music.
    static MusicPlayer* Existing();

    /// Fades what plays out and `loop` in over `fadeSeconds` (0: at once). Asking for the
    /// track already playing (or fading in) changes nothing, so a restarted level keeps its
    /// music going. A null clip fades the music out.
    void CrossFadeTo(std::shared_ptr<AudioClip> loop, float fadeSeconds = kDefaultFade);
    void FadeOut(float fadeSeconds = kDefaultFade);
    /// Plays `sting` once, over a quick fade of the track; the music stays out until the next
    /// track is asked for.
    void PlaySting(std::shared_ptr<AudioClip> sting);

    /// The track playing or fading in; null when the music is fading out or silent.
    const std::shared_ptr<AudioClip>& CurrentTrack() const { return current_; }
    /// How loud the track playing or fading in is now, 0..1 of `volume`.
    float CurrentLevel() const { return decks_[front_].level; }

    /// Level of the music, 0..1.
    float volume = kDefaultVolume;

    void Update() override;

private:
    /// One of the two sources a cross-fade moves between.
    struct Deck {
        Ref<AudioSource> source;
        float level = 0.0f;
        float target = 0.0f;
        /// Level change per second.
        float rate = 0.0f;
    };
    void Prepare();
    static void FadeDeck(Deck& deck, float target, float seconds);
    void Apply(Deck& deck) const;

    std::array<Deck, 2> decks_;
    int front_ = 0;
    Ref<AudioSource> stings_;
    std::shared_ptr<AudioClip> current_;
};

}  // namespace bv
