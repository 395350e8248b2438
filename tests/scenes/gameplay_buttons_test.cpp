// The gameplay scene's buttons, pressed by name as a finger would.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mission/game_manager.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "scenes/ui_kit.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::scenes {

using namespace tools;
namespace {

class GameplayButtons : public test::EngineTest {
protected:
    GameManager& Start(int level) {
        engine_->SetBuildList(BuildList());
        StartMission(*engine_, level, 0);
        Frames(3);
        gm_ = GameManager::Instance;
        EXPECT_NE(gm_.Get(), nullptr);
        return *gm_.Get();
    }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }
    bool Press(const std::string& name) { return Ui().PressButton(name); }
    static bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }

    /// The level the gameplay scene plays after the load a button asked for.
    int LevelAfterLoad() {
        Frames(2);
        GameManager* gm = GameManager::Instance.Get();
        // The mission's first manager reads empty once its scene is gone, so a new one
        // that happens to live at the same address still counts as new.
        return gm && gm != gm_.Get() ? gm->GetCurrentLevelNumber() : -1;
    }

    Ref<GameManager> gm_;
};

TEST_F(GameplayButtons, SpeedPauseAndQuitButtonsDoWhatTheySay) {
    GameManager& gm = Start(3);
    ASSERT_TRUE(Press("time_2"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2.0f);
    ASSERT_TRUE(Press("time_1"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.5f);
    ASSERT_TRUE(Press("time_0"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(log_->Count("playing audio"), 3);

    ASSERT_TRUE(Press("Pause_Resume"));
    EXPECT_TRUE(Shown(gm.PausePanel));
    Frames(40);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(Press("Pause_Resume"));
    EXPECT_FALSE(Shown(gm.PausePanel));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    gm.Quit();
    ASSERT_TRUE(Press("Quit"));
    EXPECT_FALSE(Shown(gm.QuitPanel));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    gm.Quit();
    EXPECT_FALSE(engine_->QuitRequested());
    ASSERT_TRUE(Press("Quit_Yes"));
    EXPECT_TRUE(engine_->QuitRequested());
}

// The tutorial can be replayed from level 1's pause panel, and only there.
TEST_F(GameplayButtons, TheFirstLevelsPausePanelReplaysTheTutorial) {
    GameManager& gm = Start(1);
    RunSeconds(11.0);  // the opening tutorial has shown its two steps and ended
    ASSERT_TRUE(Press("Pause_Resume"));
    Frames(40);
    ASSERT_TRUE(Press("Tutorial"));
    EXPECT_FALSE(Shown(gm.PausePanel)) << "the game resumes for the tutorial";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(gm.TutorialArrows[0]));
    EXPECT_TRUE(Shown(gm.InstructionText));
    RunSeconds(5.1);
    EXPECT_TRUE(Shown(gm.TutorialArrows[1])) << "its steps run again";

    Start(2);
    ASSERT_TRUE(Press("Pause_Resume"));
    Frames(40);
    EXPECT_FALSE(Press("Tutorial"));
}

// The objective button puts this mission's task on the mission banner; a tap on the banner
// answers with a click.
TEST_F(GameplayButtons, TheObjectiveButtonShowsTheMissionOnItsBanner) {
    GameManager& gm = Start(14);
    RunSeconds(3.0);
    EXPECT_FALSE(Shown(gm.NextMissionDescriptions)) << "level 14 opens with its own message";
    ASSERT_TRUE(Press("SetNextMissionText"));
    ASSERT_TRUE(Shown(gm.NextMissionDescriptions));
    const Text* line = gm.NextMissionDescriptions->Child(0)->GetComponent<Text>();
    RunSeconds(2.0);
    EXPECT_NE(line->GetText().find("land slowly on the pad"), std::string::npos) << line->GetText();
    ASSERT_TRUE(Press("NextMissionDescription"));
    RunSeconds(3.5);
    EXPECT_FALSE(Shown(gm.NextMissionDescriptions)) << "gone 5 s after it showed";
}

// Levels that open in silence (21 and above) put their task on the banner by themselves.
TEST_F(GameplayButtons, LevelsWithoutAnOpeningMessageShowTheirTask) {
    for (const auto& [level, task] :
         {std::pair{27, "release the water"}, std::pair{26, "drop the supplies"},
          std::pair{22, "land slowly on the pad"}}) {
        GameManager& gm = Start(level);
        RunSeconds(2.0);
        ASSERT_TRUE(Shown(gm.NextMissionDescriptions)) << level;
        RunSeconds(1.0);
        const Text* line = gm.NextMissionDescriptions->Child(0)->GetComponent<Text>();
        EXPECT_NE(line->GetText().find(task), std::string::npos) << line->GetText();
        EXPECT_FALSE(Shown(gm.InstructionText)) << "the level's own banner stays as it was";
    }
}

TEST_F(GameplayButtons, TheSuccessPanelShowsTheLevelsSuccessMessage) {
    const std::pair<int, std::string> cases[] = {
        {9, "Congratulations Captain! terrorist got arrested."},
        {3, "Congratulations Captain! You Made it"},
        {30, "Well flown, Captain!"},
    };
    for (const auto& [level, message] : cases) {
        GameManager& gm = Start(level);
        gm.Mission_Complete();
        RunSeconds(2.5);
        ASSERT_TRUE(Shown(gm.MC_Panel)) << level;
        bool seen = false;
        for (Text* t : gm.MC_Panel->GetComponentsInChildren<Text>()) {
            seen = seen || (t->GetText() == message && t->GetGameObject()->ActiveInHierarchy());
        }
        EXPECT_TRUE(seen) << "level " << level << ": " << message;
    }
}

// The speed buttons show which speed runs, and after a resume that it is normal speed again.
TEST_F(GameplayButtons, TheRunningGameSpeedIsLit) {
    Start(3);
    auto lit = [&] {
        std::vector<std::string> on;
        for (const char* name : {"time_0", "time_1", "time_2"}) {
            GameObject* b = GameObject::Find(name);
            if (b->GetComponent<Image>()->GetColor() == ui::palette::kSky) on.push_back(name);
        }
        return on;
    };
    Frames(1);
    EXPECT_EQ(lit(), std::vector<std::string>{"time_0"});
    ASSERT_TRUE(Press("time_2"));
    Frames(1);
    EXPECT_EQ(lit(), std::vector<std::string>{"time_2"});
    ASSERT_TRUE(Press("Pause_Resume"));
    Frames(40);
    ASSERT_TRUE(Press("Pause_Resume"));
    Frames(1);
    EXPECT_EQ(lit(), std::vector<std::string>{"time_0"}) << "resume is normal speed, and says so";
}

TEST_F(GameplayButtons, TheBrakeButtonBrakesWhileHeldAndLetsGoWhenThePausePanelHidesIt) {
    GameManager& gm = Start(3);
    UiNode brake;
    ASSERT_TRUE(Ui().ScreenRectOf(*gm.Brake_Btn, brake));
    Vector2 centre = brake.screenRect.Center();
    Ui().PointerDown(1, centre);
    EXPECT_TRUE(gm.GetIsBreak());
    Ui().PointerUp(1, centre);
    EXPECT_FALSE(gm.GetIsBreak());

    Ui().PointerDown(1, centre);
    ASSERT_TRUE(gm.GetIsBreak());
    gm.Pause_Resume();
    EXPECT_FALSE(gm.GetIsBreak());
}

// A player with only a controller: the selection walks the HUD, holds the brake, opens the
// pause panel and then stays among the panel's buttons until it closes, when it is back on
// the Pause button.
TEST_F(GameplayButtons, EveryPauseButtonIsReachableWithoutAMouse) {
    GameManager& gm = Start(3);
    auto name = [&] { return Ui().Selected() ? Ui().Selected()->Name() : std::string("(none)"); };
    ASSERT_NE(Ui().MoveSelection(UiMove::Down), nullptr);
    std::vector<std::string> hud;
    for (int i = 0; i < 20 && (hud.empty() || name() != hud.front()); ++i) {
        hud.push_back(name());
        Ui().MoveSelection(UiMove::Next);
    }
    for (const char* b : {"Pause_Resume", "time_2", "breaking_true", "Yaw Left", "Yaw Right"}) {
        EXPECT_NE(std::find(hud.begin(), hud.end(), b), hud.end()) << b;
    }
    while (name() != "breaking_true") Ui().MoveSelection(UiMove::Next);
    ASSERT_TRUE(Ui().PressSelection());
    EXPECT_TRUE(gm.GetIsBreak());
    Ui().ReleaseSelection();
    EXPECT_FALSE(gm.GetIsBreak());

    while (name() != "Pause_Resume") Ui().MoveSelection(UiMove::Next);
    ASSERT_TRUE(Ui().SubmitSelection());
    ASSERT_TRUE(Shown(gm.PausePanel));
    Frames(1);
    EXPECT_EQ(name(), "Pause_Resume");  // the panel's first choice, as it comes up
    std::vector<std::string> panel;
    for (int i = 0; i < 7; ++i) {
        panel.push_back(name());
        Ui().MoveSelection(UiMove::Next);
    }
    EXPECT_EQ(panel, (std::vector<std::string>{"Pause_Resume", "RestartMission", "Home",
                                               "SetNextMissionText", "ControlsSetting true",
                                               "ControlsSetting false", "Pause_Resume"}));
    ASSERT_EQ(name(), "RestartMission");
    Ui().MoveSelection(UiMove::Down);
    EXPECT_EQ(name(), "Home");
    Ui().MoveSelection(UiMove::Down);
    EXPECT_EQ(name(), "SetNextMissionText");
    Ui().MoveSelection(UiMove::Down);
    EXPECT_EQ(name(), "ControlsSetting true");
    Ui().MoveSelection(UiMove::Right);
    EXPECT_EQ(name(), "ControlsSetting false");
    for (int i = 0; i < 4; ++i) Ui().MoveSelection(UiMove::Up);
    EXPECT_EQ(name(), "Pause_Resume");
    ASSERT_TRUE(Ui().SubmitSelection());
    EXPECT_FALSE(Shown(gm.PausePanel));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    Frames(1);
    EXPECT_EQ(name(), "Pause_Resume");  // back on the button that opened the panel
}

// Next and Restart take the intros from the level table: the scene that opens first, then
// the level the gameplay scene plays once that intro's own timer has handed over.
TEST_F(GameplayButtons, PanelButtonsLeaveForTheRightSceneAndLevel) {
    struct Case {
        int level;
        const char* panel;
        const char* button;
        std::string_view scene;
        int next;
    };
    const std::string_view play = scenes_list::kGameplayName;
    const Case cases[] = {
        {3, "Mission Complete", "WinAd", play, 4},
        {15, "Mission Complete", "WinAd", scenes_list::kCutSceneName, 16},
        {16, "Mission Complete", "WinAd", scenes_list::kThunderStormName, 17},
        {27, "Mission Complete", "WinAd", play, 28},
        {16, "Mission Complete", "RestartMission", scenes_list::kCutSceneName, 16},
        {17, "Mission Failed", "FailAD", scenes_list::kThunderStormName, 17},
        {28, "Mission Failed", "FailAD", play, 28},
        {36, "Level Select", "level_selection 7", play, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.button + " at level " +
                     std::to_string(c.level));
        TearDown();
        SetUp();
        GameManager& gm = Start(c.level);
        GameObject* panel = nullptr;
        for (const Ref<GameObject>& p : {gm.MC_Panel, gm.MF_Panel, gm.level_select}) {
            if (p->Name() == c.panel) panel = p.Get();
        }
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        ASSERT_TRUE(Press(c.button));
        Frames(2);
        EXPECT_EQ(SceneManager::GetActiveScene()->Name(), c.scene);
        EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevel, -1), c.next);
        if (c.scene != play) RunSeconds(9.1);
        EXPECT_EQ(LevelAfterLoad(), c.next);
    }
}

TEST_F(GameplayButtons, HomeFromThePausePanelGoesToTheMenuRunning) {
    GameManager& gm = Start(5);
    ASSERT_TRUE(Press("Pause_Resume"));
    Frames(40);  // past the half second, after which game time stands still
    ASSERT_TRUE(Press("Home"));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(gm.Loading));
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->BuildIndex(), scenes_list::kMainMenuIndex);
}

TEST_F(GameplayButtons, TheRatePopUpClosesOrOpensTheStore) {
    GameManager& gm = Start(5);
    gm.RateUsPopUP->SetActive(true);
    ASSERT_TRUE(Press("rateUspopUp_close"));
    EXPECT_FALSE(Shown(gm.RateUsPopUP));
    EXPECT_TRUE(openedUrls_.empty());
    gm.RateUsPopUP->SetActive(true);
    ASSERT_TRUE(Press("Rate_us"));
    EXPECT_FALSE(Shown(gm.RateUsPopUP));
    EXPECT_EQ(openedUrls_, std::vector<std::string>{build::StoreListingUrl()});
}

}  // namespace
}  // namespace bv::scenes
