/*
 * Plays a scripted list of steps against a running game and settles on one exit code and failure
 * text. PlayJourney drives the engine's frames. OnDraw runs the steps between them, as many per
 * frame as are ready, with next_ naming the pending step and untilFrame_ holding the script back
 * while the game catches up. Scene starts and preference writes are printed along the way. A step
 * that fails, or the end of the list, goes through Finish, which asks the engine to quit.
 * GameEnded then covers a game that stopped before the script did.
 */
#include "tools/journey_runner.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

#include "mission/game_manager.h"
#include "platform/app/screen_capture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "tools/autopilot.h"
#include "tools/mission_run.h"

namespace bv::tools {
namespace {

// Both lines open with the game time padded to nine characters, so 12.5 seconds prints as "[
// 12.500]" and the columns stay aligned.
constexpr const char* kSceneLine = "[%9.3f] scene %d \"%s\"";
constexpr const char* kKeyLine = "[%9.3f] key \"%s\" = %s";
constexpr const char* kPressRefused = "the button could not be pressed";

/// Whether `o` is named by `path`: its own name, or "Panel/Button" naming it and its parent.
bool Named(const GameObject& o, std::string_view path) {
    // Matches from the right end of the path while walking up the parents. "Shop/Buy" first
    // compares "Buy" with the object, then "Shop" with its parent. A path with more parts than the
    // object has ancestors runs into a null parent and does not match.
    const GameObject* at = &o;
    for (;;) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->Name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->Parent();
    }
}

/// A button by that name is on a shown canvas, switched on (covered or not).
bool ButtonShown(Engine& engine, UiSystem& ui, std::string_view name) {
    // The inner walk has no way to stop early, so once a match is found the flag turns the
    // remaining visits into no-ops, and the outer callback returns it negated.
    bool shown = false;
    engine.ForEachLiveRoot([&](GameObject& root) {
        root.ForEachInTree([&](GameObject& o) {
            if (shown || o.IsDestroying() || !Named(o, name)) return;
            const Button* b = o.GetComponent<Button>();
            UiNode node;
            shown = b && b->IsActiveAndEnabled() && ui.ScreenRectOf(o, node);
        });
        return !shown;
    });
    return shown;
}

/// What the store holds under `key` as a number, or nothing when it holds nothing.
std::optional<double> Stored(const PrefsStore& prefs, std::string_view key) {
    // Reads the key twice with different fallbacks: a stored 7 comes back as 7 both times, while a
    // missing key gives 0 and then 1. The float pair is tried when the integer reads disagree.
    if (int a = prefs.GetInt(key, 0); a == prefs.GetInt(key, 1)) return a;
    if (float a = prefs.GetFloat(key, 0.0f); a == prefs.GetFloat(key, 1.0f)) return a;
    return std::nullopt;
}

// Built by appending: GCC 12 warns wrongly (-Wrestrict) about "x" + std::string(...).
std::string Quoted(std::string_view s) { return std::string(1, '"').append(s).append(1, '"'); }

// The stream's default precision keeps six significant digits, so 1234567 reads 1.23457e+06. Use
// it for messages, not for comparing.
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

JourneyRunner::JourneyRunner(Engine& engine, Journey journey, Printer print)
    : engine_(engine),
      prefs_(engine.Prefs()),
      journey_(std::move(journey)),
      print_(std::move(print)) {
    // The observer captures this runner, so the destructor has to clear it before the object goes
    // away. It also reports writes made by the script's own steps.
    prefs_.SetWriteObserver([this](std::string_view key, const PrefsValue& value) {
        ScriptValue v{value.isFloat, value.intValue, value.floatValue};
        char line[512];
        std::snprintf(line, sizeof line, kKeyLine, Time::GameTime(), std::string(key).c_str(),
                      v.Describe().c_str());
        Print(line);
    });
}

JourneyRunner::~JourneyRunner() { prefs_.SetWriteObserver(nullptr); }

void JourneyRunner::Print(const std::string& what) {
    // Output ends with the journey: preference writes made while the game shuts down are not
    // printed.
    if (finished_) return;
    if (print_) {
        print_(what);
    } else {
        std::fputs(what.c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

void JourneyRunner::OnSceneStarted() {
    const Scene* scene = engine_.ActiveScene();
    if (!scene) return;
    char line[512];
    std::snprintf(line, sizeof line, kSceneLine, Time::GameTime(), scene->BuildIndex(),
                  scene->Name().c_str());
    Print(line);
}

void JourneyRunner::OnDraw() {
    while (!finished_) {
        // Tested before the end of the list, so a closing press or frames step still gets its
        // frames before the journey counts as played.
        if (Time::FrameCount() < untilFrame_) return;
        if (next_ >= journey_.steps.size()) {
            Finish(JourneyExit::Played);
            return;
        }
        // False means the step is still pending, to be tried again on the next draw, or that it
        // failed and the journey is over.
        if (!Step(journey_.steps[next_])) return;
    }
}

bool JourneyRunner::Step(const JourneyStep& step) {
    switch (step.kind) {
        case StepKind::Wait:
        case StepKind::WaitReal: {
            const double now = step.kind == StepKind::Wait ? Time::GameTime() : Time::RealTime();
            // The first visit fixes the deadline and later draws only compare against it. A 2
            // second wait begun at 10 ends at 12, and 11.9999999995 already passes. waiting_ must
            // be cleared on the way out, or the next wait would inherit this deadline.
            if (!waiting_) {
                waiting_ = true;
                until_ = now + step.seconds;
                stillSince_ = Time::RealTime();
                lastGameTime_ = Time::GameTime();
            }
            // Clocks add up frame times, so a wait of whole frames may fall a hair short.
            if (now + 1e-9 >= until_) {
                waiting_ = false;
                break;
            }
            // Any movement of the game clock restarts the real-time count, so a slow game does not
            // fail, only one whose clock stays put for longer than kFrozenWaitSeconds. A real-time
            // wait is exempt, since it can finish while the game is paused.
            if (Time::GameTime() != lastGameTime_) {
                lastGameTime_ = Time::GameTime();
                stillSince_ = Time::RealTime();
            } else if (step.kind == StepKind::Wait &&
                       Time::RealTime() - stillSince_ > kFrozenWaitSeconds) {
                waiting_ = false;
                Fail(step, JourneyExit::StepFailed,
                     "wait: the game is paused and its clock stands still; wait on a paused "
                     "game with wait-real or frames");
            }
            return false;
        }
        case StepKind::Frames:
            // Advances here because returning skips the shared increment at the end. Three frames
            // asked for at frame 100 let the following step run at frame 103.
            ++next_;
            untilFrame_ = Time::FrameCount() + static_cast<uint64_t>(step.frames);
            return true;
        case StepKind::SetKey:
            if (step.value.isFloat) {
                Prefs::SetFloat(step.name, step.value.floatValue);
            } else {
                Prefs::SetInt(step.name, step.value.intValue);
            }
            break;
        case StepKind::Press:
        case StepKind::PressIfShown:
            return Press(step, step.kind == StepKind::PressIfShown);
        case StepKind::Key:
            engine_.GetOrAddSystem<InputSystem>().Queue(InputEvent::KeyDown(step.key));
            engine_.GetOrAddSystem<InputSystem>().Queue(InputEvent::KeyUp(step.key));
            // The game sees it down in the next frame; the step after this one runs then.
            ++next_;
            untilFrame_ = Time::FrameCount() + 1;
            return true;
        case StepKind::Autopilot:
            Autopilot(step.on);
            break;
        case StepKind::Screenshot:
            if (!Screenshot(step)) return false;
            break;
        case StepKind::ExpectScene: {
            const Scene* scene = engine_.ActiveScene();
            // A build index, when the step has one, decides alone; the name is compared otherwise.
            const bool holds = scene && (step.sceneIndex ? scene->BuildIndex() == *step.sceneIndex
                                                         : scene->Name() == step.name);
            if (!holds) {
                Fail(step, JourneyExit::ExpectFailed,
                     "expect-scene " + Quoted(step.name) + ": the running scene is " +
                         (scene ? std::to_string(scene->BuildIndex()) + " " + Quoted(scene->Name())
                                : std::string("none")));
                return false;
            }
            break;
        }
        case StepKind::ExpectKey: {
            const double want = step.value.isFloat ? step.value.floatValue : step.value.intValue;
            const std::optional<double> have = Stored(prefs_, step.name);
            // The tolerance is relative above 1 and absolute below: 250 accepts a difference of
            // 0.0025, 0.5 one of 0.00001. Integers and floats are compared as doubles, so a stored
            // 3 satisfies 3.0.
            if (!have || std::fabs(*have - want) > 1e-5 * std::max(1.0, std::fabs(want))) {
                Fail(step, JourneyExit::ExpectFailed,
                     "expect-key " + Quoted(step.name) + " " + step.value.Describe() + ": " +
                         (have ? "it holds " + Number(*have) : std::string("it is not set")));
                return false;
            }
            break;
        }
    }
    ++next_;
    return true;
}

// Applies the settings at the head of the script before PlayJourney runs a frame, stopping at the
// first step of another kind. OnDraw carries on from the same next_, so nothing is applied twice.
void JourneyRunner::RunLeadingSettings() {
    while (next_ < journey_.steps.size() && !finished_) {
        const JourneyStep& step = journey_.steps[next_];
        if (step.kind != StepKind::SetKey && step.kind != StepKind::Autopilot) return;
        Step(step);
    }
}

bool JourneyRunner::Press(const JourneyStep& step, bool onlyIfShown) {
    UiSystem& ui = engine_.GetOrAddSystem<UiSystem>();
    // A hidden button skips the step without waiting a frame. A covered one still counts as shown,
    // so the press is attempted and may fail the journey.
    if (onlyIfShown && !ButtonShown(engine_, ui, step.name)) {
        ++next_;
        return true;
    }
    // Has to exist before the press, since the reason for a refusal is taken from the errors
    // logged during it. With several errors the last one is reported.
    LogCapture capture;
    if (ui.PressButton(step.name)) {
        // What the click asked for (a load, a panel) is in place by the next frame.
        ++next_;
        untilFrame_ = Time::FrameCount() + 1;
        return true;
    }
    std::string why = kPressRefused;
    for (const LogLine& l : capture.Lines()) {
        if (l.level == LogLevel::Error) why = l.text;
    }
    Fail(step, JourneyExit::PressRefused, why);
    return false;
}

void JourneyRunner::Autopilot(bool on) {
    AutopilotEveryMission(on);
    // The qualified name is needed because this method hides the class of the same name.
    tools::Autopilot* flying = GameObject::FindObjectOfType<tools::Autopilot>();
    if (on && !flying && GameManager::Instance.Get()) {
        // A mission already running is flown from here on.
        GameObject::Create("Autopilot")->AddComponent<tools::Autopilot>();
    } else if (!on && flying) {
        GameObject::Destroy(flying->GetGameObject());
        // The removed pilot flew through the virtual axes, so its last stick and yaw input would
        // otherwise stay applied.
        Input::ResetInputAxes();
    }
}

// Called once per draw until the picture is settled. The first call sends the request, later ones
// poll picture_, which the callback sets, and the script stays on this step meanwhile. Both end
// states return to None so that the next screenshot starts afresh.
bool JourneyRunner::Screenshot(const JourneyStep& step) {
    switch (picture_) {
        case Picture::None:
            if (!ScreenCapture::Request(step.name, [this](bool written, const std::string& error) {
                    picture_ = written ? Picture::Written : Picture::Failed;
                    pictureError_ = error;
                })) {
                Fail(step, JourneyExit::StepFailed, "screenshot: nothing can take pictures here");
                return false;
            }
            // The callback may already have run inside Request; setting Asked unconditionally
            // would overwrite its result and leave the step waiting forever.
            if (picture_ == Picture::None) picture_ = Picture::Asked;
            return false;
        case Picture::Asked:
            return false;
        case Picture::Written:
            picture_ = Picture::None;
            return true;
        case Picture::Failed:
            picture_ = Picture::None;
            Fail(step, JourneyExit::StepFailed,
                 "screenshot " + Quoted(step.name) + ": " + pictureError_);
            return false;
    }
    return false;
}

void JourneyRunner::Fail(const JourneyStep& step, JourneyExit exit, const std::string& why) {
    failure_ = journey_.Where(step) + ": " + why;
    Finish(exit);
}

void JourneyRunner::Finish(JourneyExit exit) {
    exit_ = exit;
    finished_ = true;
    engine_.Quit();
}

void JourneyRunner::GameEnded() {
    if (finished_) return;
    // A press advances next_ before the quit takes effect, so a final press that closes the game
    // counts as played. If steps remain, the first of them is reported as the failure.
    if (next_ >= journey_.steps.size()) {
        // The last step quit the game.
        Finish(JourneyExit::Played);
        return;
    }
    const JourneyStep& step = journey_.steps[next_];
    Fail(step, JourneyExit::StepFailed, "the game ended before this step had run");
}

JourneyRunner& AttachJourney(Engine& engine, Journey journey, JourneyRunner::Printer print) {
    engine.GetOrAddSystem<UiSystem>();
    JourneyRunner& runner =
        engine.AddSystem<JourneyRunner>(engine, std::move(journey), std::move(print));
    // Runs after the runner is constructed, so the write observer is in place and these settings
    // are printed too.
    runner.RunLeadingSettings();
    return runner;
}

JourneyExit PlayJourney(Engine& engine, JourneyRunner& runner) {
    while (!runner.Finished() && !engine.QuitRequested()) engine.Frame();
    // Settles the exit code when the loop ended through the game's own quit; it does nothing if
    // the journey had already finished.
    runner.GameEnded();
    return runner.Exit();
}

}  // namespace bv::tools
