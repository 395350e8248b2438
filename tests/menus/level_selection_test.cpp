// Level and mode selection: the locks, the mode gate, where each level button leads and
// when, and the gameplay scene prepared in the background.

#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"

namespace bv::test {
namespace {

// The tests either arrive through the buttons with OnLevels or call the controller's methods
// directly, and the two are not the same: the buttons also run the mode gate on the way.
class Levels : public MenuTest {
protected:
    /// The menu on level selection, reached through the garage's select button.
    Vehicle_selection& OnLevels(bool intros = false) {
        UseBuildList(intros);
        AddServices();
        OpenMenu();
        PastCover();
        EXPECT_TRUE(Press("Menu_To_Garage"));
        // By the time this press returns the mode gate has run too, which a direct call of
        // garage_to_Level() leaves out.
        EXPECT_TRUE(Press("garage_to_Level"));
        return Vs();
    }
    /// Levels whose button a finger could press, 1-based.
    std::vector<int> OpenLevels() {
        std::vector<int> open;
        for (size_t i = 0; i < Vs().all_levels.size(); ++i) {
            bool interactable = Vs().all_levels[i]->Interactable();
            // The lock picture and the button's state are separate things, so each reading also
            // checks that they agree.
            EXPECT_EQ(interactable, !Shown(Vs().Locks[i])) << "level " << i + 1;
            if (interactable) open.push_back(static_cast<int>(i) + 1);
        }
        return open;
    }
    // The three modes open and close together; one or two open fails the test, and the result is
    // then false.
    bool ModesOpen() {
        int open = 0;
        for (const auto& m : Vs().modes) open += m->Interactable();
        EXPECT_TRUE(open == 0 || open == 3);
        return open == 3;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i <= to; ++i) r.push_back(i);
        return r;
    }
};

// Two steps decide what is open. The lock pass opens levels 1 to the stored number, at least 1 and
// at most 36, and the gate may then add levels and open the modes. The methods are called directly
// so that each step can be checked alone.
TEST_F(Levels, TheLockPassAndTheModeGateAtOneFifteenAndForty) {
    const struct {
        int unlocked;  // -1: never stored
        std::vector<int> afterLockPass;
        std::vector<int> afterGate;
        bool modes;
    } cases[] = {
        {-1, {1}, {1}, false},
        {1, {1}, {1}, false},
        {15, Range(1, 15),
         [] {
             // With 15 unlocked the gate adds levels 16 and 26 to the fifteen the lock pass
             // opened.
             auto v = Range(1, 16);
             v.push_back(26);
             return v;
         }(),
         true},
        {40, Range(1, 36), Range(1, 36), true},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh engine and fresh static state. Ending on SetUp leaves the
        // fixture ready for the framework's own TearDown.
        TearDown();
        SetUp();
        // For -1 the key stays absent, so this case tests the default and not a stored value.
        if (c.unlocked >= 0) Prefs::SetInt(keys::kLevelUnlocked, c.unlocked);
        UseBuildList(false);
        OpenMenu();
        PastCover();
        Vs().Menu_To_Garage();
        Vs().garage_to_Level();
        EXPECT_EQ(OpenLevels(), c.afterLockPass) << "unlocked " << c.unlocked;
        EXPECT_FALSE(ModesOpen()) << "the gate has not run";
        Vs().update_modes();
        EXPECT_EQ(OpenLevels(), c.afterGate) << "unlocked " << c.unlocked;
        EXPECT_EQ(ModesOpen(), c.modes) << "unlocked " << c.unlocked;
        // Back to the garage and in again: the lock pass closes what the gate alone opened.
        Vs().Level_To_Garage();
        Vs().garage_to_Level();
        EXPECT_EQ(OpenLevels(), c.afterLockPass) << "unlocked " << c.unlocked;
        EXPECT_EQ(ModesOpen(), c.modes) << "the modes keep what the gate gave them";
    }
}

// No call of update_modes here: the modes must be open because the buttons ran the gate. Level 27
// is then reached as a player would, through page 3.
TEST_F(Levels, PlayRunsTheGateOnTheWaySoEveryUnlockedLevelCanBeReached) {
    Prefs::SetInt(keys::kLevelUnlocked, 27);
    Vehicle_selection& vs = OnLevels();
    EXPECT_TRUE(ModesOpen());
    ASSERT_TRUE(Press("ShowPage 3"));
    EXPECT_TRUE(Press("Level_To_Play 27"));
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevel, 0), 27);
    // Aircraft 0 was stored on leaving the garage, though the player never browsed.
    EXPECT_EQ(Prefs::GetInt(keys::kPlayerNo, -1), 0);
    EXPECT_TRUE(Shown(vs.Loading));
    EXPECT_FALSE(Press("Level_To_Play 28"));  // locked, and under the loading screen anyway
}

TEST_F(Levels, AFreshInstallKeepsTheLaterPagesClosed) {
    OnLevels();
    EXPECT_EQ(OpenLevels(), std::vector<int>{1});
    EXPECT_FALSE(ModesOpen());
    // Press gives false for a button that cannot be pressed, and the refusal is logged under the
    // button's name.
    EXPECT_FALSE(Press("ShowPage 2"));
    EXPECT_TRUE(log_->CountContaining("'ShowPage 2' ") > 0);
}

// Levels with an intro leave after 0.7 s, plain ones after 1.0 s.
TEST_F(Levels, EachLevelGoesWhereItsIntroIsAfterItsDelay) {
    const struct {
        int level;
        std::string scene;
        double delay;
        bool tip;  // the plain levels show the loading tip
    } cases[] = {
        {16, "cut_scene", 0.7, false},    {17, "thunder_strom", 0.7, false},
        {28, "rescue_scene", 0.7, false}, {26, "Level 1", 1.0, true},
        {36, "Level 1", 1.0, true},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Prefs::SetInt(keys::kLevelUnlocked, 40);
        Vehicle_selection& vs = OnLevels(true);
        vs.Level_To_Play(c.level);
        EXPECT_TRUE(Shown(vs.Loading));
        EXPECT_EQ(Shown(vs.LevelLockWarning), c.tip) << c.level;
        EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevel, 0), c.level);
        // Looks just before and just after the change is due: at 0.65 s and 0.75 s for an intro,
        // at 0.95 s and 1.05 s for a plain level.
        RunSeconds(c.delay - 0.05);
        EXPECT_EQ(ActiveScene(), "main_menu") << c.level;
        RunSeconds(0.1);
        EXPECT_EQ(ActiveScene(), c.scene) << c.level;
        // The gameplay scene was prepared once, at 1 s, whichever way the level went.
        EXPECT_EQ(builds["Level 1"], 1) << c.level;
    }
}

// Level 18 leads to cut_scene, which the short build list does not have. The gameplay scene takes
// its place but keeps the intro's delay: it is open at 0.75 s, before a plain level's 1.0 s. The
// stored level stays 18.
TEST_F(Levels, AnIntroThisBuildLacksPlaysTheLevelWithoutIt) {
    Prefs::SetInt(keys::kLevelUnlocked, 40);
    Vehicle_selection& vs = OnLevels(false);
    vs.Level_To_Play(18);
    RunSeconds(0.75);
    EXPECT_EQ(ActiveScene(), "Level 1");
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevel, 0), 18);
    EXPECT_TRUE(log_->Has("scene 'cut_scene' is not in this build; loading 2 instead"));
}

// There is no PastCover here, so the press comes before the background load begins. The scene is
// still closed at 0.9 s and open at 1.05 s, built once: the press and the preparation share one
// load.
TEST_F(Levels, APlainLevelPressedBeforeTheLoadIsReadyStillOpens) {
    // Ready after allowed: pressed at once, the activation falls due with the load's start.
    UseBuildList(false);
    OpenMenu();
    Vs().Level_To_Play(3);
    RunSeconds(0.9);
    EXPECT_EQ(ActiveScene(), "main_menu");
    RunSeconds(0.15);
    EXPECT_EQ(ActiveScene(), "Level 1");
    EXPECT_EQ(builds["Level 1"], 1);
}

// OnLevels waits out the cover, so the load has long been ready and is only held back by
// allowSceneActivation. The delay counts from the press, not from the load: closed at 0.95 s, open
// at 1.05 s.
TEST_F(Levels, APlainLevelPressedLongAfterTheLoadIsReadyOpensOneSecondAfterThePress) {
    Vehicle_selection& vs = OnLevels();
    ASSERT_NE(vs.async, nullptr);
    EXPECT_FLOAT_EQ(vs.async->Progress(), 0.9f);  // prepared and held
    EXPECT_FALSE(vs.async->allowSceneActivation);
    ASSERT_TRUE(Press("Level_To_Play 1"));
    RunSeconds(0.95);
    EXPECT_EQ(ActiveScene(), "main_menu");
    RunSeconds(0.1);
    EXPECT_EQ(ActiveScene(), "Level 1");
}

// Covers four cases: a plain level and one with an intro, each pressed on either side of the
// controller's start step.
TEST_F(Levels, ALevelPressedInTheMenusFirstFrameOpensItsSceneWithOneBackgroundLoad) {
    // Pressed before the controller's own start step and right after it, in the same frame.
    for (bool beforeStart : {true, false}) {
        for (int level : {5, 16}) {
            TearDown();
            SetUp();
            UseBuildList(true);
            if (beforeStart) {
                // Must follow SetUp, which clears the hook. It runs inside OpenMenu, so the
                // controller's static instance has to be set before any start step.
                beforeMenuStart = [level] { Vehicle_selection::instance->Level_To_Play(level); };
            }
            OpenMenu();
            if (!beforeStart) Vs().Level_To_Play(level);
            // Long enough for both delays, 0.7 s and 1.0 s.
            RunSeconds(1.1);
            EXPECT_EQ(ActiveScene(), level == 5 ? "Level 1" : "cut_scene")
                << level << (beforeStart ? " before start" : " after start");
            // At most one and not exactly one, because level 16 leaves at 0.7 s, before the
            // gameplay scene's load is due at 1 s.
            EXPECT_LE(builds["Level 1"], 1);
        }
    }
}

TEST_F(Levels, LeavingForTheGarageStoresTheAircraftAndComingBackAsksForAnAdvert) {
    // Thirty videos open aircraft 1 to 3, so aircraft 2 can be selected and the button to the
    // levels can be pressed.
    Prefs::SetInt(keys::kTotalVideosWatched, 30);
    UseBuildList(false);
    AddServices();
    Vehicle_selection& vs = OpenMenu();
    PastCover();
    ASSERT_TRUE(Press("Menu_To_Garage"));
    ASSERT_TRUE(Press("Next"));
    ASSERT_TRUE(Press("Next"));
    ASSERT_TRUE(Press("garage_to_Level"));
    EXPECT_EQ(Prefs::GetInt(keys::kPlayerNo, -1), 2);
    EXPECT_TRUE(ShownCars().empty());
    EXPECT_TRUE(vs.CameraMovement);  // the orbit goes on behind the grid
    ASSERT_TRUE(Press("Level_To_Garage"));
    EXPECT_EQ(ShownCars(), std::vector<int>{2});
    EXPECT_TRUE(Shown(vs.VehicleSelectionPanel));
    EXPECT_FALSE(Shown(vs.LevelSelectionPanel));
    EXPECT_EQ(ads_->shows, 1);
}

// Levels count from 1 but the star lists from 0. Level 3 has no stored result and lights none.
TEST_F(Levels, EachButtonShowsTheBestStarsOfItsLevel) {
    Prefs::SetInt(keys::kLevelUnlocked, 5);
    Prefs::SetInt(keys::LevelStarsKey(1), 3);
    Prefs::SetInt(keys::LevelStarsKey(2), 1);
    Vehicle_selection& vs = OnLevels();
    auto lit = [&](int level) {
        int n = 0;
        for (const auto& star : vs.level_stars[static_cast<size_t>(level - 1)]) n += Shown(star);
        return n;
    };
    EXPECT_EQ(lit(1), 3);
    EXPECT_EQ(lit(2), 1);
    EXPECT_EQ(lit(3), 0);
}

// A stored -3 is treated like 1, so a damaged save cannot lock the player out of the first level.
TEST_F(Levels, ASaveBelowOneStillOpensLevelOne) {
    Prefs::SetInt(keys::kLevelUnlocked, -3);
    OnLevels();
    EXPECT_EQ(OpenLevels(), std::vector<int>{1});
}

}  // namespace
}  // namespace bv::test
