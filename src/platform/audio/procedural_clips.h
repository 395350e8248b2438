#pragma once
// Sounds made from numbers, for a game that ships no sound files: an engine's hum, wind,
// beeps, a click, a chime and a crash. Loops (hum, wind) join end to start without a click.
// Every clip is the same on every run.

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace bv {

class ProceduralClips {
public:
    static constexpr int kFrequency = 22050;

    /// A looping propeller or jet hum around `baseHertz` with a few harmonics and a slow
    /// beat; the loop is a whole number of cycles long.
    static std::shared_ptr<AudioClip> EngineHum(std::string name, float baseHertz = 90.0f,
                                                float seconds = 2.0f);
    /// Looping rushing air: noise smoothed to a low roar that swells and fades.
    static std::shared_ptr<AudioClip> Wind(std::string name, float seconds = 4.0f);
    /// A short tone with a quick decay (UI feedback, checkpoint pings).
    static std::shared_ptr<AudioClip> Beep(std::string name, float hertz = 880.0f,
                                           float seconds = 0.15f);
    /// A very short tick for buttons.
    static std::shared_ptr<AudioClip> Click(std::string name);
    /// Two rising notes, for success.
    static std::shared_ptr<AudioClip> Chime(std::string name);
    /// A burst of falling noise, for crashes and splashes.
    static std::shared_ptr<AudioClip> Crash(std::string name, float seconds = 1.2f);
};

}  // namespace bv
