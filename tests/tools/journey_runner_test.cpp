// Journeys played headless: through the splash into a mission the autopilot flies, the
// lines a journey prints, and the steps that fail it with their exit codes.

#include "tools/journey_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/application.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/build_list.h"
#include "scenes/ui_kit.h"
#include "state/saved_keys.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::tools {
namespace {

using testing::Contains;
using testing::HasSubstr;

class JourneyTest : public test::EngineTest {
protected:
    void TearDown() override {
        AutopilotEveryMission(false);
        EngineTest::TearDown();
    }
    /// Plays `script` from the splash of the game's own build list.
    JourneyExit Play(const std::string& script, bool windowed = false) {
        return PlayFrom(script, scenes::BuildList(), windowed);
    }
    JourneyExit PlayFrom(const std::string& script, std::vector<SceneEntry> build,
                         bool windowed = false) {
        std::string error;
        auto journey = ParseJourney(script, "j.txt", windowed, error);
        EXPECT_TRUE(journey) << error;
        if (!journey) return JourneyExit::Rejected;
        engine_->SetBuildList(std::move(build));
        runner_ = &AttachJourney(*engine_, std::move(*journey),
                                 [this](const std::string& line) { printed_.push_back(line); });
        engine_->LoadScene(0);
        return PlayJourney(*engine_, *runner_);
    }
    std::string Failure() const { return runner_ ? runner_->Failure() : ""; }

    JourneyRunner* runner_ = nullptr;
    std::vector<std::string> printed_;
};

// The game's journeys as a player plays them: (a) a fresh install through the splash, the
// menu and the garage into level 1, flown by the autopilot to its success panel, and Next
// into level 2; (b) fifteen levels open and 3000 coins: buy the second aircraft, fly level
// 15 and Next into 16.
TEST_F(JourneyTest, TheGamesJourneysPlayFromLaunchThroughTheMenuIntoTheirMissions) {
    const struct {
        const char* file;
        const char* flownLevelKey;
    } journeys[] = {{"splash_to_first_mission.txt", "] key \"CurrentLevel\" = 2"},
                    {"level_15_buy_and_fly_into_16.txt", "] key \"CurrentLevel\" = 16"}};
    for (const auto& j : journeys) {
        TearDown();
        SetUp();
        printed_.clear();
        std::string error;
        auto journey =
            LoadJourney(std::string(BV_SOURCE_DIR "/tests/tools/journeys/") + j.file, false, error);
        ASSERT_TRUE(journey) << error;
        engine_->SetBuildList(scenes::BuildList());
        runner_ = &AttachJourney(*engine_, std::move(*journey),
                                 [this](const std::string& line) { printed_.push_back(line); });
        engine_->LoadScene(0);
        ASSERT_EQ(PlayJourney(*engine_, *runner_), JourneyExit::Played)
            << j.file << ": " << Failure();
        EXPECT_THAT(printed_, Contains("[    0.017] scene 0 \"splash\"")) << j.file;
        EXPECT_THAT(printed_, Contains(HasSubstr("] scene 1 \"main_menu\""))) << j.file;
        EXPECT_THAT(printed_, Contains(HasSubstr(j.flownLevelKey))) << j.file;
        EXPECT_TRUE(engine_->QuitRequested()) << j.file;
    }
    // The intro scenes are in the build: no level is played without its intro.
    EXPECT_EQ(log_->CountContaining("is not in this build"), 0);
}

// Saved keys at the top of a script are written before the first frame: the splash reads
// them, and the back key closes the rating panel it opens.
TEST_F(JourneyTest, LeadingKeysReachTheFirstSceneAndTheBackKeyClosesTheRatingPanel) {
    std::string script = R"(
        set-key review 1
        set-key Coins 3000
        frames 30
        expect-scene 0
        key escape
        expect-key review 5
        wait 2.1
        expect-scene 1
        expect-key Coins 3000
    )";
    ASSERT_EQ(Play(script), JourneyExit::Played) << Failure();
    EXPECT_EQ(printed_.front(), "[    0.000] key \"review\" = 1");
    EXPECT_THAT(printed_, Contains(HasSubstr("] key \"review\" = 5")));
}

/// One of each kind of button a finger could or could not press.
void ButtonsScene(Scene&) {
    using namespace scenes::ui;
    GameObject* canvas = MakeCanvas("Canvas", 0);
    MakeButton("Open", canvas, {kCenter, {-400.0f, 0.0f}, {200.0f, 100.0f}}, "OPEN", Color::White(),
               [] { Prefs::SetInt("clicks", Prefs::GetInt("clicks", 0) + 1); });
    MakeButton("Under", canvas, {kCenter, {0.0f, 0.0f}, {200.0f, 100.0f}}, "UNDER", Color::White(),
               nullptr);
    Panel("Cover", canvas, {kCenter, {0.0f, 0.0f}, {300.0f, 300.0f}}, Color::Black());
    MakeButton("Dead", canvas, {kCenter, {400.0f, 0.0f}, {200.0f, 100.0f}}, "DEAD", Color::White(),
               nullptr)
        ->SetInteractable(false);
    MakeButton("Hidden", canvas, {kCenter, {0.0f, 300.0f}, {200.0f, 100.0f}}, "HIDDEN",
               Color::White(), nullptr)
        ->GetGameObject()
        ->SetActive(false);
    MakeButton("Quit", canvas, {kCenter, {0.0f, -300.0f}, {200.0f, 100.0f}}, "QUIT", Color::White(),
               [] { Application::Quit(); });
}

// Only what a finger could press is pressed; press-if-shown passes over what is not on
// screen but not over a button that is shown and covered.
TEST_F(JourneyTest, PressesGoThroughHitTestingAndRefuseHiddenCoveredOrDeadButtons) {
    struct Case {
        const char* script;
        JourneyExit exit;
        const char* says;
    } cases[] = {
        {"press Open\npress Open\nexpect-key clicks 2", JourneyExit::Played, ""},
        {"press-if-shown Hidden\npress-if-shown Nowhere\npress-if-shown Canvas/Open\n"
         "expect-key clicks 1",
         JourneyExit::Played, ""},
        {"wait 0.1\npress Hidden", JourneyExit::PressRefused,
         "j.txt:2: PressButton: 'Hidden' is inactive"},
        {"press Under", JourneyExit::PressRefused,
         "j.txt:1: PressButton: 'Under' is covered by 'Cover'"},
        {"press-if-shown Under", JourneyExit::PressRefused, "is covered by 'Cover'"},
        {"press Dead", JourneyExit::PressRefused, "'Dead' is not interactable"},
        {"press Nowhere", JourneyExit::PressRefused, "'Nowhere' does not exist"},
        {"press Cover", JourneyExit::PressRefused, "'Cover' has no button"},
        {"expect-key clicks 1", JourneyExit::ExpectFailed,
         "j.txt:1: expect-key \"clicks\" 1: it is not set"},
        {"press Open\nexpect-key clicks 2.5", JourneyExit::ExpectFailed, "it holds 1"},
        {"expect-scene \"Level 1\"", JourneyExit::ExpectFailed,
         "expect-scene \"Level 1\": the running scene is 0 \"buttons\""},
        {"expect-scene 3", JourneyExit::ExpectFailed, "the running scene is 0"},
        {"press Quit", JourneyExit::Played, ""},
        {"press Quit\nwait 1", JourneyExit::StepFailed,
         "j.txt:2: the game ended before this step had run"},
        {"screenshot a.png", JourneyExit::StepFailed, "nothing can take pictures here"},
    };
    for (const Case& c : cases) {
        RestartEngine(EngineConfig{});  // saved keys in memory: each case starts afresh
        printed_.clear();
        EXPECT_EQ(PlayFrom(c.script, {{0, "buttons", ButtonsScene}}, true), c.exit) << c.script;
        EXPECT_THAT(Failure(), HasSubstr(c.says)) << c.script;
        if (c.exit == JourneyExit::Played) {
            EXPECT_EQ(Failure(), "") << c.script;
        }
    }
}

// A wait on the game clock never ends while the game is paused: it fails after a minute
// of real time instead of running for ever. Real-time waits and frames go on.
TEST_F(JourneyTest, WaitsOnAPausedGameFailInsteadOfHanging) {
    auto pause = [](Scene& scene) {
        ButtonsScene(scene);
        Time::SetTimeScale(0.0f);
    };
    ASSERT_EQ(PlayFrom("wait-real 2\nframes 10\nwait 1", {{0, "paused", pause}}),
              JourneyExit::StepFailed);
    EXPECT_THAT(Failure(), HasSubstr("j.txt:3: wait: the game is paused"));
    EXPECT_NEAR(Time::RealTime(), 2.0 + 10.0 / 60.0 + kFrozenWaitSeconds, 0.1);
}

}  // namespace
}  // namespace bv::tools
