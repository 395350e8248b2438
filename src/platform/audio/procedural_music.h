#pragma once
// Music made from numbers: a score of notes on a few simple instruments (a soft pad, a
// plucked string, a bell, a bass, strings, drums) rendered into a clip. A looping score
// is folded so that the notes still ringing at its end sound on over its start, and the
// clip loops without a seam. The same score renders the same samples on every run.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace bv {

enum class Instrument { Pad, Pluck, Bell, Bass, Strings, Kick, Snare, HiHat };

struct MusicNote {
    /// Start, in beats from the top of the score.
    float beat = 0.0f;
    /// How long the key is held, in beats (the instrument's release rings on after it).
    float beats = 1.0f;
    /// MIDI note number: 60 is middle C, 69 the A at 440 Hz. Drums ignore it.
    int pitch = 60;
    /// 0..1.
    float velocity = 0.8f;
    Instrument instrument = Instrument::Pluck;
};

struct MusicScore {
    float beatsPerMinute = 100.0f;
    /// Length of the clip in beats; a looping score wraps what rings past it to its start.
    float lengthBeats = 16.0f;
    bool loop = true;
    /// Overall level before the soft limiter that keeps the sum within -1..1.
    float gain = 1.0f;
    std::vector<MusicNote> notes;
};

class ProceduralMusic {
public:
    static constexpr int kFrequency = 22050;

    /// The score as a mono clip. A score with no length or tempo is a silent clip of 0 s.
    static std::shared_ptr<AudioClip> Render(std::string name, const MusicScore& score);
    /// Seconds per beat of `score` (0 for a score without a tempo).
    static float BeatSeconds(const MusicScore& score);
    /// Frequency in hertz of a MIDI note number.
    static float Hertz(int pitch);
};

}  // namespace bv
