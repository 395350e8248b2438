/*
 * Checks how a mission begins: which mission and aircraft the stored numbers select, what the
 * start connects and shows, and how the clock, pause and back key behave once it runs. Stored
 * values and the beforeStart_ hook have to be in place before StartLevel or StartMission, because
 * the start step reads them. Fresh() separates several starts within one test. Later checks move
 * time with RunSeconds or, where the time scale may be zero, with Frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "mission/check_point.h"
#include "mission/mission_fixture.h"
#include "mission/mission_format.h"
#include "mission/park_plane.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/rigs/chase_camera.h"
#include "platform/rigs/minimap.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

using Start = MissionTest;

// Nothing is stored beforehand, so every value seen here comes from a default.
TEST_F(Start, FirstLaunchFliesMissionOneWithTheSecondAircraftAndTheTutorial) {
    GameManager& gm = StartMission();
    EXPECT_EQ(gm.GetCurrentLevelNumber(), 1);
    EXPECT_EQ(gm.GetCurrentMission()->Name(), "Mission 1");
    // The aircraft read defaults to 1: the second template, not the first.
    EXPECT_EQ(gm.GetPlayerNO(), 1);
    EXPECT_EQ(planesMade_[1], 1);
    EXPECT_EQ(planesMade_[0], 0);
    EXPECT_EQ(Banner(), "Pull the throttle up to speed up and down to speed down");
    // The joystick check reads the level with default 0, so the joystick stays.
    EXPECT_TRUE(Shown(gm.joy_stick));
    // The menu's start stores 1 under this key and the mission's start puts it back to 0.
    EXPECT_EQ(Prefs::GetInt(keys::kMainMenu, -1), 0);
    EXPECT_FALSE(GameManager::check_level);
}

TEST_F(Start, AircraftStartsAtTheSpawnPointWithCameraMapAndPadWired) {
    spawn_ = {10.0f, 300.0f, -40.0f};
    GameManager& gm = StartLevel(4, 7);
    EXPECT_EQ(planesMade_[7], 1);
    Vector3 at = Plane().GetTransform().Position();
    EXPECT_NEAR(Vector3::Distance(at, spawn_), 0.0f, 0.01f);
    EXPECT_EQ(gm.MainCamera->GetComponent<ChaseCamera>()->Target(), Flight().CameraAnchor());
    EXPECT_EQ(gm.MiniMap->Child(0)->GetComponent<Minimap>()->Target(), &Plane().GetTransform());
    // A mission without a chain leaves the aircraft without one.
    EXPECT_FALSE(Park().checkPointObj);
    // The drop button waits, invisible, for a target zone.
    EXPECT_FALSE(gm.box_btn->GetComponent<Image>()->Enabled());
    EXPECT_FALSE(gm.box_btn->GetComponent<Button>()->Enabled());
    // The start asks for one advert, with the argument false, and does so without waiting for the
    // mission to end.
    ASSERT_EQ(ads_->requests.size(), 1u);
    EXPECT_FALSE(ads_->requests[0]);
}

TEST_F(Start, TheMissionsChainIsHandedToTheAircraft) {
    chain_ = {"A", "Last"};
    StartLevel(3);
    ASSERT_NE(Chain(), nullptr);
    EXPECT_EQ(Park().checkPointObj.Get(), Chain());
}

// Levels run from 1 to 36 and aircraft from 0 to 9. Level 99 with aircraft 42 becomes mission 36
// with aircraft 9, and level 0 with aircraft -1 becomes mission 1 with aircraft 0. The int limits
// are included because an offset of one applied before clamping could overflow there.
TEST_F(Start, SavedNumbersOutsideTheListsPickTheNearestTemplate) {
    const struct {
        int level, playerNo;
        int flown;
        int plane;
    } cases[] = {
        {99, 42, 36, 9},           {0, -1, 1, 0}, {-5, 10, 1, 9}, {INT_MIN, INT_MIN, 1, 0},
        {INT_MAX, INT_MAX, 36, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The counts below are exact and aircraft 9 comes up in three cases, so nothing may carry
        // over from the case before.
        Fresh();
        GameManager& gm = StartLevel(c.level, c.playerNo);
        EXPECT_EQ(gm.GetCurrentMission()->Name(), "Mission " + std::to_string(c.flown));
        // The level number agrees with the mission flown, so its pay and unlock do too.
        EXPECT_EQ(gm.GetCurrentLevelNumber(), c.flown);
        EXPECT_EQ(planesMade_[c.plane], 1);
        // Both numbers are out of range in all five cases: one line for the level and one for the
        // aircraft.
        EXPECT_EQ(log_->CountContaining("out of range"), 2);
        // The lowest unlock value, so that completing the mission has something to raise in every
        // case: mission 1 leads to 2, mission 36 to 37.
        Prefs::SetInt(keys::kLevelUnlocked, 1);
        gm.Mission_Complete();
        RunSeconds(2.1);
        EXPECT_EQ(Prefs::GetInt(keys::kLevelUnlocked, 0), c.flown + 1);
    }
}

TEST_F(Start, TheDebugSwitchOverridesTheSavedLevelAndStormLevelsShowTheWeather) {
    Prefs::SetInt(keys::kCurrentLevel, 2);
    // The hook sets the switch before the manager's start step, which then flies level 19 and
    // stores it over the 2.
    beforeStart_ = [](GameManager& gm) {
        gm.is_debug = true;
        gm.level_number = 19;
    };
    GameManager& gm = StartMission();
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevel, 0), 19);
    EXPECT_EQ(gm.GetCurrentMission()->Name(), "Mission 19");
    EXPECT_TRUE(Shown(gm.thunder_storm));
    for (const auto& r : gm.rain) EXPECT_TRUE(Shown(r));

    Fresh();
    // Level 18 lies just below the storm level 19 and must stay dry.
    GameManager& calm = StartLevel(18);
    EXPECT_FALSE(Shown(calm.thunder_storm));
    EXPECT_FALSE(Shown(calm.rain[0]));
}

// A stored 1 hides the joystick, while the first launch flies the same mission with it shown,
// because there the missing key reads as 0.
TEST_F(Start, LevelOneHidesTheJoystickAndLevel36MarksItselfAtCreation) {
    GameManager& one = StartLevel(1);
    EXPECT_FALSE(Shown(one.joy_stick));

    Fresh();
    Prefs::SetInt(keys::kCurrentLevel, 36);
    // Adding the component runs its creation step at once. No frame follows, so a mark set in the
    // start step would not be seen here.
    GameObject::Create("probe")->AddComponent<GameManager>();
    // Creation step only: nothing has started yet.
    EXPECT_TRUE(GameManager::check_level);
}

TEST_F(Start, EveryMissionStartsOnTheJoystickWhateverWasStored) {
    Prefs::SetInt(keys::kControls, 1);
    GameManager& gm = StartLevel(2);
    EXPECT_EQ(Prefs::GetInt(keys::kControls, -1), 0);
    EXPECT_TRUE(Shown(gm.JoyStickControls));
    EXPECT_TRUE(Shown(gm.Jtick));
    EXPECT_FALSE(Shown(gm.TiltControls));
    EXPECT_FALSE(Shown(gm.TiltTick));
    // Unlike the menu's method of the same name, which moves the marks and stores nothing, this
    // one writes the choice too.
    gm.ControlsSetting(true);
    EXPECT_EQ(Prefs::GetInt(keys::kControls, -1), 1);
    EXPECT_TRUE(Shown(gm.TiltControls));
    EXPECT_FALSE(Shown(gm.JoyStickControls));
}

TEST_F(Start, SoundSettingSetsTheMasterVolumeOnlyForZeroAndOne) {
    const struct {
        int stored;
        // For 0 and 1 the volume begins at the opposite end, so a start that did nothing would
        // fail; for 2 it must remain 0.3.
        float before, after;
    } cases[] = {{0, 1.0f, 0.0f}, {1, 0.0f, 1.0f}, {2, 0.3f, 0.3f}};
    for (const auto& c : cases) {
        Fresh();
        Prefs::SetInt(keys::kSound, c.stored);
        AudioListener::volume = c.before;
        StartLevel(2);
        EXPECT_FLOAT_EQ(AudioListener::volume, c.after) << "Sound " << c.stored;
    }
}

TEST_F(Start, MissionClockCountsScaledTimeOnly) {
    GameManager& gm = StartLevel(2);
    RunSeconds(3.0);
    float running = gm.GetTimer();
    EXPECT_NEAR(running, 3.0f, 0.05f);
    Time::SetTimeScale(0.0f);
    // Frames still run at time scale 0, but the mission clock must not move, and the label has to
    // agree with it.
    Frames(120);
    EXPECT_FLOAT_EQ(gm.GetTimer(), running);
    EXPECT_EQ(gm.timer_txt->GetText(), mission::FormatF2(running));
}

TEST_F(Start, TheBackKeyResumesAPauseOpensTheQuitDialogAndLeavesPanelsAlone) {
    GameManager& gm = StartLevel(2);
    auto& keys = Input::System()->AddSource<ScriptedInput>();
    auto back = [&] {
        keys.Tap(KeyCode::Escape);
        Frames(2);
    };

    back();
    EXPECT_TRUE(Shown(gm.QuitPanel));
    // The quit dialog freezes the game as it opens, unlike the pause panel below, which waits.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    back();
    EXPECT_FALSE(Shown(gm.QuitPanel));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    gm.Pause_Resume();
    // The game freezes half a second after the pause panel opens.
    RunSeconds(0.45);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Six frames are 0.1 s, so the freeze falls between 0.45 and 0.55 s.
    Frames(6);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    // With a pause open the key closes it and restores the time scale; it does not also bring up
    // the quit dialog.
    back();
    EXPECT_FALSE(Shown(gm.PausePanel));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown(gm.QuitPanel));

    // With this panel open the key neither opens the quit dialog nor touches the time scale.
    gm.MC_Panel->SetActive(true);
    back();
    EXPECT_FALSE(Shown(gm.QuitPanel));
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(Start, AResumeInsideTheHalfSecondLeavesTheGameRunning) {
    GameManager& gm = StartLevel(2);
    gm.Pause_Resume();
    RunSeconds(0.2);
    // The second call closes the panel 0.2 s in, while the half-second freeze is still pending.
    gm.Pause_Resume();
    EXPECT_FALSE(Shown(gm.PausePanel));
    // The freeze that was pending when the panel closed never lands.
    RunSeconds(1.0);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

}  // namespace
}  // namespace bv::test
