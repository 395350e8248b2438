#pragma once
// Scripted journeys: a text file of steps, one a line, that plays the game as a player
// would (waits, button presses by name, keys, the autopilot, screenshots) and checks where
// it got to. The whole file is read and checked before anything runs.
//
//   # a fresh install through the splash into the first mission
//   autopilot on
//   wait 2.5
//   expect-scene "Level 1"
//   expect-key "Player No" 1

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input_event.h"

namespace bv::tools {

enum class StepKind {
    Wait,          // wait SECONDS: game time (held while the game is paused)
    WaitReal,      // wait-real SECONDS
    Frames,        // frames N
    SetKey,        // set-key KEY VALUE
    Press,         // press NAME
    PressIfShown,  // press-if-shown NAME
    Key,           // key NAME
    Autopilot,     // autopilot on|off
    Screenshot,    // screenshot FILE
    ExpectScene,   // expect-scene NAME|INDEX
    ExpectKey,     // expect-key KEY VALUE
};

/// A saved value as a script writes it: a whole number, or a float when it has a point or
/// an exponent.
struct ScriptValue {
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string Describe() const;
};

struct JourneyStep {
    StepKind kind = StepKind::Wait;
    /// Line number in the script, from 1.
    int line = 0;
    /// Seconds of a wait, frames of `frames`.
    double seconds = 0.0;
    int frames = 0;
    /// Button, saved key, scene name or file.
    std::string name;
    KeyCode key = KeyCode::None;
    bool on = false;
    /// expect-scene by build index.
    std::optional<int> sceneIndex;
    ScriptValue value;
};

struct Journey {
    /// The script's name in messages ("journeys/first.txt").
    std::string source;
    std::vector<JourneyStep> steps;
    /// "source:line" for messages about a step.
    std::string Where(const JourneyStep& step) const;
};

/// Scripts larger than this are refused unread.
inline constexpr std::uintmax_t kMaxScriptBytes = 1 << 20;

/// Reads and checks a whole script. On any bad line returns nothing and fills `error` with
/// one "source:line: why" line per fault. `windowed` says whether screenshots can be taken.
std::optional<Journey> ParseJourney(std::string_view text, std::string source, bool windowed,
                                    std::string& error);
std::optional<Journey> LoadJourney(const std::filesystem::path& file, bool windowed,
                                   std::string& error);

/// The key a `key` step names ("escape", "enter", "a", "f1", ...), or None.
KeyCode KeyByName(std::string_view name);

}  // namespace bv::tools
