#pragma once
// Plays a journey inside the frame loop, windowed or headless. Steps run in step 8 of each
// frame, just before it is drawn: the frame's start, frame and delayed steps have run, so a
// check sees what this frame shows and a screenshot shows it. After a press or a key the
// next step waits for the following frame, by which a load the click asked for has
// happened and the game has seen the key. While the journey runs, every scene start and
// every saved-key write is printed, one line each, with the game clock.

#include <cstdio>
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "tools/journey_script.h"

namespace bv {
class PrefsStore;
}

namespace bv::tools {

/// How a journey ended, as the process exit code.
/// A wait on the game clock fails once the clock has stood still this long in real time
/// (a paused game waits with wait-real or frames).
inline constexpr double kFrozenWaitSeconds = 60.0;

enum class JourneyExit : int {
    Played = 0,
    /// The script could not be read or had a bad line; nothing ran.
    Rejected = 2,
    /// An expect-scene or expect-key did not hold.
    ExpectFailed = 4,
    /// A press found its button missing, hidden, covered or not interactable.
    PressRefused = 5,
    /// Another step failed (a screenshot), or the game ended before the script did.
    StepFailed = 6,
};

class JourneyRunner : public EngineSystem {
public:
    /// Where the scene and key lines go; stdout when empty.
    using Printer = std::function<void(const std::string& line)>;

    JourneyRunner(Engine& engine, Journey journey, Printer print = {});
    ~JourneyRunner() override;

    void OnDraw() override;
    void OnSceneStarted() override;

    /// Writes the saved keys and sets the autopilot of the lines at the top of the script,
    /// before the first frame, so the first scene already reads them.
    void RunLeadingSettings();

    bool Finished() const { return finished_; }
    JourneyExit Exit() const { return exit_; }
    /// What went wrong, "source:line: step: why"; empty when the journey was played.
    const std::string& Failure() const { return failure_; }
    /// The game stopped (quit, window closed) with steps left: that is a failure.
    void GameEnded();

private:
    /// Runs the current step; true when the next may run in this same turn.
    bool Step(const JourneyStep& step);
    bool Press(const JourneyStep& step, bool onlyIfShown);
    void Autopilot(bool on);
    bool Screenshot(const JourneyStep& step);
    void Fail(const JourneyStep& step, JourneyExit exit, const std::string& why);
    void Finish(JourneyExit exit);
    void Print(const std::string& what);

    Engine& engine_;
    PrefsStore& prefs_;
    Journey journey_;
    Printer print_;
    size_t next_ = 0;
    /// The current step has begun and waits for a time, a frame or a picture.
    bool waiting_ = false;
    double until_ = 0.0;
    /// The real clock when the game clock last moved during a wait on it.
    double stillSince_ = 0.0;
    double lastGameTime_ = 0.0;
    uint64_t untilFrame_ = 0;
    enum class Picture { None, Asked, Written, Failed } picture_ = Picture::None;
    std::string pictureError_;
    bool finished_ = false;
    JourneyExit exit_ = JourneyExit::Played;
    std::string failure_;
};

/// Adds a runner for `journey` to the engine and runs its leading settings. Add it before
/// the client's drawing, so that what a step does is in the picture of its frame.
JourneyRunner& AttachJourney(Engine& engine, Journey journey, JourneyRunner::Printer print = {});

/// Runs frames until the journey ends; returns its exit code. Headless runs use it.
JourneyExit PlayJourney(Engine& engine, JourneyRunner& runner);

}  // namespace bv::tools
