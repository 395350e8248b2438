// Scenes built in steps: spread over frames by a background load, whole for an immediate
// one, with data made on the preparation worker.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/scene/prepare_worker.h"
#include "platform/scene/prepared.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

using namespace std::chrono_literals;

class Woken : public Behaviour {
public:
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

/// Frames in which each step of the last staged build ran.
std::vector<uint64_t> gStepFrames;

GameObject* Made(const std::string& name) {
    gStepFrames.push_back(Time::FrameCount());
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Woken>();
    return go;
}

/// A part built in two steps, the second waiting for a value made on the worker.
SceneBuild Part(Prepared<int> value) {
    Made("part-1");
    co_await NextStep();
    const int v = co_await value;
    Made("part-" + std::to_string(v));
}

/// The gameplay stand-in: four steps, the middle two in a part built in steps of its own.
SceneBuild StagedLevel(Scene&) {
    auto value = Prepared<int>::Start([] { return 2; });
    Made("level-1");
    co_await NextStep();
    co_await Part(value);
    co_await NextStep();
    Made("level-4");
}

class StagedTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Woken::awakes = 0;
        gStepFrames.clear();
        UseBuildList();
    }
    void UseBuildList() {
        engine_->SetBuildList({{0, "splash", [](Scene&) { GameObject::Create("splash-root"); }},
                               {1, "menu", [](Scene&) { GameObject::Create("menu-root"); }},
                               {2, "Level 1", StagedLevel}});
    }
    void Restart(LoadPacing pacing, double budget) {
        EngineConfig c = DefaultConfig();
        c.loadPacing = pacing;
        c.loadStepBudget = budget;
        RestartEngine(c);
        UseBuildList();
    }
    std::string ActiveName() { return engine_->ActiveScene()->Name(); }
    /// Budgeted loads wait on the worker's real time: frames until the load is done, for
    /// at most about five seconds.
    bool FramesUntilDone(const AsyncOperation& op) {
        for (int i = 0; i < 5000 && !op.IsDone(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return op.IsDone();
    }
    /// The menu up, then the level's background load requested and allowed at once.
    std::shared_ptr<AsyncOperation> MenuThenLevelAllowed() {
        SceneManager::LoadScene(1);
        Frames(1);
        auto op = SceneManager::LoadSceneAsync(2);
        op->allowSceneActivation = true;
        return op;
    }
    static bool LevelIsWhole() {
        for (const char* n : {"level-1", "part-1", "part-2", "level-4"})
            if (!GameObject::Find(n)) return false;
        return true;
    }
};

// Repeatable pacing (a fixed frame time): one step a frame, so the level is ready in the
// fourth frame after the request whichever way "ready" and "allowed" arrive.
struct OrderCase {
    const char* name;
    int allowAfterFrames;  // frames run before activation is allowed (-1: with the request)
    int activeInFrame;     // frames after the request in which the level replaces the menu
};

class StagedOrderTest : public StagedTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(StagedOrderTest, ReplacesTheMenuInTheFrameItIsBothReadyAndAllowed) {
    SceneManager::LoadScene(1);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync(2);
    const OrderCase& c = GetParam();
    if (c.allowAfterFrames < 0) op->allowSceneActivation = true;
    for (int frame = 1; frame <= c.activeInFrame; ++frame) {
        if (frame - 1 == c.allowAfterFrames) op->allowSceneActivation = true;
        Frames(1);
        const bool active = frame == c.activeInFrame;
        ASSERT_EQ(op->IsDone(), active) << "frame " << frame;
        EXPECT_EQ(ActiveName(), active ? "Level 1" : "menu") << "frame " << frame;
        // Held or still being prepared, nothing of it is live or woken.
        if (!active) {
            EXPECT_EQ(GameObject::Find("level-1"), nullptr);
            EXPECT_EQ(Woken::awakes, 0);
        }
    }
    EXPECT_TRUE(LevelIsWhole());
    EXPECT_EQ(GameObject::Find("menu-root"), nullptr);
    EXPECT_EQ(Woken::awakes, 4);
    EXPECT_EQ(gStepFrames.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Orders, StagedOrderTest,
                         ::testing::Values(OrderCase{"AllowedWithTheRequest", -1, 4},
                                           OrderCase{"AllowedWhilePrepared", 1, 4},
                                           OrderCase{"AllowedInTheFrameItIsReady", 3, 4},
                                           OrderCase{"AllowedLongAfterReady", 6, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StagedTest, RepeatablePacingRunsOneStepAFrame) {
    SceneManager::LoadScene(1);
    Frames(1);
    SceneManager::LoadSceneAsync(2);
    Frames(4);
    // The value the part waits for is made where it is needed, in the frame of its step.
    EXPECT_EQ(gStepFrames, (std::vector<uint64_t>{2, 3, 4, 5}));
}

// A level press in the menu's very first frame: the menu's delayed calls that start the
// load and allow it fall due together, in the order they were made.
class FirstFrameMenu : public Behaviour {
public:
    std::shared_ptr<AsyncOperation> load;
    void Start() override { Invoke(&FirstFrameMenu::StartLoad, 1.0f); }
    void LevelPress() { Invoke(&FirstFrameMenu::AllowLoad, 1.0f); }
    void StartLoad() { load = SceneManager::LoadSceneAsync(2); }
    void AllowLoad() {
        if (load) load->allowSceneActivation = true;
    }
};

TEST_F(StagedTest, LevelPressInTheMenusFirstFrameOpensTheLevelOnceReady) {
    engine_->SetBuildList(
        {{1, "menu",
          [](Scene&) { GameObject::Create("menu-root")->AddComponent<FirstFrameMenu>(); }},
         {2, "Level 1", StagedLevel}});
    SceneManager::LoadScene(1);
    Frames(1);
    auto* menu = GameObject::FindObjectOfType<FirstFrameMenu>();
    ASSERT_NE(menu, nullptr);
    menu->LevelPress();
    RunSeconds(1.0);
    ASSERT_TRUE(menu->load);
    EXPECT_TRUE(menu->load->allowSceneActivation);
    const std::shared_ptr<AsyncOperation> load = menu->load;
    Frames(4);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(ActiveName(), "Level 1");
    EXPECT_TRUE(LevelIsWhole());
    EXPECT_EQ(Woken::awakes, 4);
}

TEST_F(StagedTest, ImmediateLoadBuildsTheWholeSceneInItsFrame) {
    SceneManager::LoadScene("Level 1");
    Frames(1);
    EXPECT_TRUE(LevelIsWhole());
    EXPECT_EQ(Woken::awakes, 4);
    EXPECT_EQ(gStepFrames, (std::vector<uint64_t>(4, 1)));
}

// Budgeted pacing (a window's real-time play): steps run until the frame's share is spent.
struct BudgetCase {
    const char* name;
    double budget;
    std::vector<uint64_t> stepFrames;
};

class BudgetTest : public StagedTest, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(BudgetTest, StepsRunWithinTheFramesShare) {
    Restart(LoadPacing::Budgeted, GetParam().budget);
    auto op = MenuThenLevelAllowed();
    ASSERT_TRUE(FramesUntilDone(*op));
    EXPECT_TRUE(LevelIsWhole());
    // The value made on the worker may take a frame or more: compare the steps before it.
    ASSERT_EQ(gStepFrames.size(), 4u);
    const auto& want = GetParam().stepFrames;
    EXPECT_EQ(gStepFrames[0], want[0]);
    EXPECT_EQ(gStepFrames[1], want[1]);
    EXPECT_GE(gStepFrames[2], gStepFrames[1]);
    EXPECT_EQ(gStepFrames[3] - gStepFrames[2], want[3] - want[2]);
}

INSTANTIATE_TEST_SUITE_P(Budgets, BudgetTest,
                         ::testing::Values(BudgetCase{"NoneRunsOneStepAFrame", 0.0, {2, 3, 4, 5}},
                                           BudgetCase{
                                               "AmpleRunsAllThatIsReady", 60.0, {2, 2, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A value the test lets the worker finish; it gives up after a while so that a frame that
/// wrongly waited for it ends instead of hanging. The work holds its own share of the gate:
/// an abandoned build's work may still run on the worker after the test let go.
struct Gate {
    struct State {
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        std::thread::id madeOn;
    };
    std::shared_ptr<State> state = std::make_shared<State>();
    void Open() { state->open.set_value(); }
    std::thread::id MadeOn() const { return state->madeOn; }
    Prepared<int> Value(int v) {
        return Prepared<int>::Start([state = state, v] {
            state->madeOn = std::this_thread::get_id();
            state->opened.wait_for(5s);
            return v;
        });
    }
};

Gate* gGate = nullptr;

SceneBuild GatedLevel(Scene&) {
    auto value = gGate->Value(7);
    Made("before");
    const int v = co_await value;
    Made("after-" + std::to_string(v));
}

TEST_F(StagedTest, BudgetedFramesGoOnWhileTheWorkerMakesWhatAStepNeeds) {
    Restart(LoadPacing::Budgeted, 0.004);
    Gate gate;
    gGate = &gate;
    engine_->SetBuildList(
        {{1, "menu", [](Scene&) { GameObject::Create("menu-root"); }}, {2, "Level 1", GatedLevel}});
    auto op = MenuThenLevelAllowed();
    Frames(10);
    // Had a frame waited for the worker, the value would have been made (after the gate
    // gave up) and the level would be up.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    EXPECT_EQ(ActiveName(), "menu");
    EXPECT_EQ(gStepFrames.size(), 1u);
    gate.Open();
    ASSERT_TRUE(FramesUntilDone(*op));
    EXPECT_NE(GameObject::Find("after-7"), nullptr);
    EXPECT_NE(gate.MadeOn(), std::this_thread::get_id());
    gGate = nullptr;
}

/// Counts how many builds were stopped where they stood.
struct Guard {
    static inline int gone = 0;
    ~Guard() { ++gone; }
};

SceneBuild GuardedLevel(Scene&) {
    Guard guard;
    auto value = gGate->Value(1);
    Made("level-1");
    co_await value;
    Made("never");
}

TEST_F(StagedTest, ImmediateLoadAbandonsABackgroundLoadMidBuild) {
    Restart(LoadPacing::Budgeted, 0.004);
    Gate gate;
    gGate = &gate;
    Guard::gone = 0;
    engine_->SetBuildList({{0, "splash", [](Scene&) { GameObject::Create("splash-root"); }},
                           {1, "menu", [](Scene&) { GameObject::Create("menu-root"); }},
                           {2, "Level 1", GuardedLevel}});
    SceneManager::LoadScene(1);
    Frames(1);
    auto op = SceneManager::LoadSceneAsync(2);
    Frames(2);
    ASSERT_EQ(gStepFrames.size(), 1u);
    SceneManager::LoadScene(0);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(Guard::gone, 1);
    EXPECT_EQ(ActiveName(), "splash");
    gate.Open();
    Frames(3);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(GameObject::Find("level-1"), nullptr);
    EXPECT_EQ(GameObject::Find("never"), nullptr);
    EXPECT_EQ(Woken::awakes, 0);
    gGate = nullptr;
}

SceneBuild FailingLevel(Scene&) {
    Made("level-1");
    co_await NextStep();
    throw std::runtime_error("no city");
}

SceneBuild FailingData(Scene&) {
    auto value = Prepared<int>::Start([]() -> int { throw std::runtime_error("no city"); });
    Made("level-1");
    co_await value;
    Made("never");
}

TEST_F(StagedTest, ABuilderThatFailsLeavesWhatItMadeAndSaysSo) {
    for (bool inBackground : {false, true}) {
        for (SceneBuilder b : {SceneBuilder(FailingLevel), SceneBuilder(FailingData)}) {
            engine_->SetBuildList(
                {{1, "menu", [](Scene&) { GameObject::Create("menu-root"); }}, {2, "Level 1", b}});
            SceneManager::LoadScene(1);
            Frames(1);
            if (inBackground) {
                SceneManager::LoadSceneAsync(2)->allowSceneActivation = true;
                Frames(3);
            } else {
                SceneManager::LoadScene(2);
                Frames(1);
            }
            EXPECT_EQ(ActiveName(), "Level 1");
            EXPECT_NE(GameObject::Find("level-1"), nullptr);
            EXPECT_EQ(GameObject::Find("never"), nullptr);
        }
    }
    EXPECT_EQ(log_->CountContaining("Scene 'Level 1' was built only in part: no city"), 4);
}

TEST_F(StagedTest, AnEntryWithoutABuilderStartsEmpty) {
    void (*none)(Scene&) = nullptr;
    engine_->SetBuildList({{1, "menu", nullptr},
                           {2, "Level 1", std::function<void(Scene&)>()},
                           {3, "cut_scene", none}});
    for (int index : {1, 2, 3}) {
        SceneManager::LoadScene(index);
        Frames(1);
        EXPECT_EQ(engine_->ActiveScene()->BuildIndex(), index);
        EXPECT_EQ(engine_->ActiveScene()->RootCount(), 0);
    }
    EXPECT_EQ(log_->CountContaining("built only in part"), 0);
}

Prepared<int>* gLate = nullptr;

SceneBuild LateLevel(Scene&) {
    const int v = co_await *gLate;
    Made("level-" + std::to_string(v));
}

TEST_F(StagedTest, DataWaitedForFromALaterEngineIsMadeThere) {
    // Made with no engine running, as by a process-wide cache between two engines: nobody
    // has it in hand until a build needs it.
    engine_.reset();
    std::thread::id madeOn;
    Prepared<int> late = Prepared<int>::Start([&] {
        madeOn = std::this_thread::get_id();
        return 3;
    });
    Restart(LoadPacing::Budgeted, 0.004);
    gLate = &late;
    engine_->SetBuildList(
        {{1, "menu", [](Scene&) { GameObject::Create("menu-root"); }}, {2, "Level 1", LateLevel}});
    auto op = MenuThenLevelAllowed();
    ASSERT_TRUE(FramesUntilDone(*op));
    EXPECT_NE(GameObject::Find("level-3"), nullptr);
    EXPECT_NE(madeOn, std::this_thread::get_id());
    gLate = nullptr;
}

TEST(PrepareWorkerTest, JobsStillQueuedWhenTheWorkerEndsAreHandedBackUnrun) {
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<bool> firstRunning{false};
    std::thread::id secondRanOn;
    auto first = std::make_shared<detail::PreparedJob>([&] {
        firstRunning = true;
        opened.wait_for(5s);
    });
    auto second =
        std::make_shared<detail::PreparedJob>([&] { secondRanOn = std::this_thread::get_id(); });
    auto worker = std::make_unique<PrepareWorker>();
    worker->Submit(first);
    worker->Submit(second);
    while (!firstRunning) std::this_thread::yield();
    // The first job is let go only once the ending worker handed the second one back.
    std::thread opener([&] {
        while (second->IsQueued()) std::this_thread::yield();
        gate.set_value();
    });
    worker.reset();
    opener.join();
    EXPECT_TRUE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    second->Wait();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(secondRanOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace bv::test
