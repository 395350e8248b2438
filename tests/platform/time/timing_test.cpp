/*
 * Drives the engine clock frame by frame and checks what hangs on it: frame times, physics step
 * counts, delayed calls and coroutine routines. Behaviours added to fresh game objects record what
 * happened in counters or a list of strings, and the tests compare these after advancing the clock
 * by frames or seconds. Game time is scaled and capped while real time is neither, so many checks
 * set one against the other. Waits are chosen to end clearly before or after a due time, not on
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/time/routine.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Counters and logging routines for the tests to schedule. A routine appends one line when it
// begins and one when its wait is over, so the list shows both how far it got and how routines
// interleave.
class Timers : public Behaviour {
public:
    void Tick() { ++ticks; }
    void Once() { ++onces; }
    // Cancels before scheduling so that calling this twice leaves one pending call, timed from the
    // later call.
    void Restart() {
        CancelInvoke(&Timers::Once);
        Invoke(&Timers::Once, 2.0f);
    }

    // The coroutine keeps only a copy of the pointer, so the caller's vector must outlive the
    // routine. The same holds for the other routines here.
    Routine GameClock(std::vector<std::string>* out) {
        out->push_back("game:begin");
        co_await WaitSeconds(1.0f);
        out->push_back("game:end");
    }
    Routine RealClock(std::vector<std::string>* out) {
        out->push_back("real:begin");
        co_await WaitRealSeconds(1.0f);
        out->push_back("real:end");
    }
    Routine Inner(std::vector<std::string>* out) {
        out->push_back("inner:begin");
        co_await NextFrame();
        out->push_back("inner:end");
    }
    Routine Outer(std::vector<std::string>* out) {
        out->push_back("outer:begin");
        StartRoutine(Inner(out));  // runs at once up to its first wait
        out->push_back("outer:after-start");
        co_await Inner(out);  // awaited: outer goes on only after the child ends
        out->push_back("outer:end");
    }

    int ticks = 0;
    int onces = 0;
};

class TimingTest : public EngineTest {
protected:
    Timers* MakeTimers() { return GameObject::Create("t")->AddComponent<Timers>(); }
};

// 60 frames of 1/60 s add up to 1 s on both clocks, as the scale is 1 and no frame reaches the
// cap.
TEST_F(TimingTest, FixedFrameTimeRepeatsExactly) {
    Frames(60);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::RealTime(), 1.0, 1e-9);
    EXPECT_EQ(Time::FrameCount(), 60u);
    EXPECT_EQ(engine_->Clock().fixedStepCount, 50u);  // 1 s of 0.02 s steps
}

TEST_F(TimingTest, LongFrameRunsSeveralPhysicsStepsButIsCapped) {
    EngineConfig slow = DefaultConfig();
    slow.frameTime = 0.1;
    RestartEngine(slow);
    Frames(1);
    // One 0.1 s frame holds five 0.02 s steps, all run within that frame.
    EXPECT_EQ(engine_->Clock().fixedStepCount, 5u);
    EngineConfig stall = DefaultConfig();
    stall.frameTime = 5.0;  // a stall: game time advances by the cap only
    RestartEngine(stall);
    Frames(1);
    EXPECT_NEAR(Time::GameTime(), 1.0 / 3.0, 1e-6);
    // The cap leaves real time alone: it moves the full 5 s while game time moves a third of a
    // second.
    EXPECT_NEAR(Time::RealTime(), 5.0, 1e-9);
}

// Reads the frame times from inside the frame and physics steps.
class DeltaReader : public Behaviour {
public:
    // Inside a physics step DeltaTime gives the fixed step, not the frame's time, which is why it
    // is stored apart from the value read in Update.
    void FixedUpdate() override { fixedDelta = Time::DeltaTime(); }
    void Update() override {
        delta = Time::DeltaTime();
        unscaled = Time::UnscaledDeltaTime();
    }
    // The cases below produce no negative frame time, so a value still at -1 means that the hook
    // never ran.
    float fixedDelta = -1.0f, delta = -1.0f, unscaled = -1.0f;
};

TEST_F(TimingTest, FrameTimesFollowTheTimeScaleAndTheCap) {
    struct Case {
        float scale;
        double frameTime;
        float delta;     // scaled, capped frame time
        int fixedSteps;  // physics steps in that one frame
    };
    // The cap comes before the scale: in the last case 1 s is cut to 1/3 s, then doubled to 2/3 s,
    // which holds 33 whole steps of 0.02 s with a remainder left over. Capping after scaling would
    // give 1/3 s instead.
    for (const Case& c :
         {Case{0.0f, 1.0 / 60, 0.0f, 0}, Case{1.0f, 0.02, 0.02f, 1}, Case{1.5f, 0.04, 0.06f, 3},
          Case{2.0f, 0.05, 0.1f, 5}, Case{2.0f, 1.0, 2.0f / 3.0f, 33}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", frame " << c.frameTime);
        EngineConfig config = DefaultConfig();
        config.frameTime = c.frameTime;
        RestartEngine(config);
        auto* r = GameObject::Create("r")->AddComponent<DeltaReader>();
        Time::SetTimeScale(c.scale);
        Frames(1);
        EXPECT_FLOAT_EQ(r->delta, c.delta);
        // Unscaled time skips the cap as well as the scale, so the last case reads the full 1 s
        // here.
        EXPECT_FLOAT_EQ(r->unscaled, static_cast<float>(c.frameTime));
        EXPECT_NEAR(Time::GameTime(), c.delta, 1e-6);
        EXPECT_NEAR(Time::RealTime(), c.frameTime, 1e-12);
        EXPECT_EQ(engine_->Clock().fixedStepCount, static_cast<uint64_t>(c.fixedSteps));
        // At scale 0 no physics step runs, so fixedDelta still has its starting value and there is
        // nothing to compare.
        if (c.fixedSteps > 0) {
            EXPECT_FLOAT_EQ(r->fixedDelta, 0.02f);
        }
    }
    Time::SetTimeScale(-1.0f);  // no running backwards
    EXPECT_EQ(Time::TimeScale(), 0.0f);
}

// The checks fall at 0.45 s, 0.55 s and 3.55 s of game time: before the single call at 0.5 s,
// after it, and after the repeats at 1, 2 and 3 s.
TEST_F(TimingTest, DelayedCallsFireOnGameTimeAndRepeat) {
    Timers* t = MakeTimers();
    t->Invoke(&Timers::Once, 0.5f);
    t->InvokeRepeating(&Timers::Tick, 1.0f, 1.0f);
    EXPECT_TRUE(t->IsInvoking(&Timers::Once));
    RunSeconds(0.45);
    EXPECT_EQ(t->onces, 0);
    RunSeconds(0.1);
    EXPECT_EQ(t->onces, 1);
    EXPECT_FALSE(t->IsInvoking(&Timers::Once));
    RunSeconds(3.0);
    EXPECT_EQ(t->ticks, 3);
    t->CancelInvoke(&Timers::Tick);
    RunSeconds(3.0);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_FALSE(t->IsInvoking());
}

// The first call is due at 2 s; restarting at 1.5 s moves it to 3.5 s. At 3.4 s nothing may have
// fired, which fails if the old call survived, and at 3.6 s exactly one has. The last 5 s show
// that no second call was left behind.
TEST_F(TimingTest, CancelByNameBeforeReschedulingKeepsOnePendingCall) {
    Timers* t = MakeTimers();
    t->Restart();
    RunSeconds(1.5);
    t->Restart();  // pushes the call back to 2 s from now
    RunSeconds(1.9);
    EXPECT_EQ(t->onces, 0);
    RunSeconds(0.2);
    EXPECT_EQ(t->onces, 1);
    RunSeconds(5.0);
    EXPECT_EQ(t->onces, 1);
}

TEST_F(TimingTest, TimeScaleZeroHoldsGameTimeButNotRealTime) {
    Timers* t = MakeTimers();
    std::vector<std::string> out;
    t->Invoke(&Timers::Once, 0.5f);
    t->StartRoutine(t->GameClock(&out));
    t->StartRoutine(t->RealClock(&out));
    Time::SetTimeScale(0.0f);
    // 120 frames are 2 s of real time, enough for the 1 s real wait to end while the game wait and
    // the delayed call stand still.
    Frames(120);
    EXPECT_EQ(t->onces, 0);
    EXPECT_EQ(out, (std::vector<std::string>{"game:begin", "real:begin", "real:end"}));
    EXPECT_EQ(engine_->Clock().fixedStepCount, 0u);
    Time::SetTimeScale(2.0f);
    Frames(32);  // just over 0.5 s real at double speed: over 1 s of game time
    EXPECT_EQ(t->onces, 1);
    EXPECT_EQ(out.back(), "game:end");
}

TEST_F(TimingTest, RoutineStartedFromAnotherRunsAtOnce) {
    Timers* t = MakeTimers();
    std::vector<std::string> out;
    t->StartRoutine(t->Outer(&out));
    // Starting a routine and awaiting one both run the child up to its first wait within the call,
    // so all four lines are there before any frame passes.
    EXPECT_EQ(out, (std::vector<std::string>{"outer:begin", "inner:begin", "outer:after-start",
                                             "inner:begin"}));
    // One frame ends both children, and the outer routine goes on in the same frame as the child
    // it awaited.
    Frames(1);
    EXPECT_EQ(out,
              (std::vector<std::string>{"outer:begin", "inner:begin", "outer:after-start",
                                        "inner:begin", "inner:end", "inner:end", "outer:end"}));
}

TEST_F(TimingTest, RoutinesAndCallsEndWithTheirOwner) {
    Timers* t = MakeTimers();
    std::vector<std::string> out;
    t->StartRoutine(t->GameClock(&out));
    t->Invoke(&Timers::Once, 0.1f);
    GameObject::Destroy(t->GetGameObject());
    // Runs past both the 0.1 s call and the 1 s wait. The behaviour is not read after this, since
    // its object was destroyed; the list and the engine's counts are checked instead.
    RunSeconds(2.0);
    EXPECT_EQ(out, (std::vector<std::string>{"game:begin"}));
    EXPECT_EQ(engine_->Routines().Count(), 0u);
    EXPECT_EQ(engine_->Invokes().PendingCount(), 0u);
}

TEST_F(TimingTest, DeactivationStopsRoutinesButNotDelayedCalls) {
    Timers* t = MakeTimers();
    std::vector<std::string> out;
    RoutineHandle h = t->StartRoutine(t->GameClock(&out));
    t->Invoke(&Timers::Once, 0.5f);
    EXPECT_TRUE(h.IsRunning());
    t->GetGameObject()->SetActive(false);
    // The handle reports the stop at once, without a frame in between.
    EXPECT_FALSE(h.IsRunning());
    RunSeconds(2.0);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(t->onces, 1);
}

TEST_F(TimingTest, StoppingAndCancellingTouchOnlyWhatTheyName) {
    Timers* a = MakeTimers();
    Timers* b = MakeTimers();
    std::vector<std::string> out;
    RoutineHandle first = a->StartRoutine(a->GameClock(&out));
    RoutineHandle second = a->StartRoutine(a->RealClock(&out));
    RoutineHandle other = b->StartRoutine(b->GameClock(&out));
    a->StopRoutine(first);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    a->StopAllRoutines();
    EXPECT_FALSE(second.IsRunning());
    a->Invoke(&Timers::Once, 0.5f);
    a->InvokeRepeating(&Timers::Tick, 0.5f, 0.5f);
    b->Invoke(&Timers::Once, 0.5f);
    a->CancelInvoke();  // every call of a, none of b
    EXPECT_FALSE(a->IsInvoking());
    EXPECT_TRUE(b->IsInvoking(&Timers::Once));
    RunSeconds(1.5);
    EXPECT_EQ(a->onces + a->ticks, 0);
    EXPECT_EQ(b->onces, 1);
    EXPECT_FALSE(other.IsRunning());  // b's own routine ran to its end
    EXPECT_EQ(out,
              (std::vector<std::string>{"game:begin", "real:begin", "game:begin", "game:end"}));
    // A stopped routine can be started again on the same behaviour.
    a->StartRoutine(a->GameClock(&out));
    // Starting the routine has just appended "game:begin", so finding "game:end" last again shows
    // that the new run finished, not the earlier one of b.
    RunSeconds(1.1);
    EXPECT_EQ(out.back(), "game:end");
}

TEST_F(TimingTest, SceneLoadEndsRoutinesAndCallsOfTheOldSceneButNotOfSurvivors) {
    std::vector<std::string> out;
    Timers* left = nullptr;
    Timers* kept = nullptr;
    engine_->SetBuildList({{0, "first",
                            [&](Scene&) {
                                left = GameObject::Create("left")->AddComponent<Timers>();
                                GameObject* survivor = GameObject::Create("kept");
                                GameObject::DontDestroyOnLoad(survivor);
                                kept = survivor->AddComponent<Timers>();
                            }},
                           {1, "second", [](Scene&) { GameObject::Create("second-root"); }}});
    SceneManager::LoadScene(0);
    // The frame lets the load take place; the pointers set by the scene's builder are used only
    // after it.
    Frames(1);
    ASSERT_NE(left, nullptr);
    left->StartRoutine(left->GameClock(&out));
    left->InvokeRepeating(&Timers::Tick, 0.1f, 0.1f);
    kept->StartRoutine(kept->RealClock(&out));
    kept->InvokeRepeating(&Timers::Tick, 0.1f, 0.1f);
    SceneManager::LoadScene(1);
    RunSeconds(1.05);
    ASSERT_NE(GameObject::Find("second-root"), nullptr);
    EXPECT_EQ(GameObject::Find("left"), nullptr);
    EXPECT_EQ(out, (std::vector<std::string>{"game:begin", "real:begin", "real:end"}));
    // Nominally ten repeats fit in 1.05 s; the looser bound leaves room for the frame in which the
    // load happens and for rounding.
    EXPECT_GE(kept->ticks, 9);
    EXPECT_EQ(engine_->Routines().Count(), 0u);
    EXPECT_EQ(engine_->Invokes().PendingCount(), 1u);  // the survivor's repeating call
}

TEST_F(TimingTest, WaitUntilResumesWhenConditionHolds) {
    Timers* t = MakeTimers();
    bool ready = false;
    int resumed = 0;
    // A coroutine lambda reads its captures through the lambda object, so it is kept in a named
    // variable that outlives the routine. A temporary would leave the resumed body with dangling
    // captures.
    auto waiter = [&]() -> Routine {
        co_await WaitUntil([&] { return ready; });
        ++resumed;
    };
    t->StartRoutine(waiter());
    Frames(5);
    EXPECT_EQ(resumed, 0);
    ready = true;
    Frames(1);
    EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace bv::test
