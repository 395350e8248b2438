#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mission/mission_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scrollbar.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"

namespace bv::test {
namespace {

namespace sl = scenes_list;

class Navigation : public MissionTest {
protected:
    /// Empty scenes under the game's indices and names; the mission itself runs in the
    /// engine's first scene, so any load replaces it.
    void UseBuildList(const std::vector<int>& indices) {
        std::vector<SceneEntry> list;
        for (int index : indices) {
            // An index that matches none of the named constants gets the rescue scene's name.
            std::string name = index == sl::kSplashIndex     ? std::string(sl::kSplashName)
                               : index == sl::kMainMenuIndex ? std::string(sl::kMainMenuName)
                               : index == sl::kGameplayIndex ? std::string(sl::kGameplayName)
                               : index == sl::kCutSceneIndex ? std::string(sl::kCutSceneName)
                               : index == sl::kThunderStormIndex
                                   ? std::string(sl::kThunderStormName)
                                   : std::string(sl::kRescueSceneName);
            // The loader creates nothing, so the scene's name is enough to tell where a button
            // led.
            list.push_back({index, name, [](Scene&) {}});
        }
        engine_->SetBuildList(std::move(list));
    }
    void UseFullBuildList() { UseBuildList({0, 1, 2, 3, 4, 5}); }

    /// The scene that runs once the requested load has happened.
    std::string LoadedScene() {
        // The load takes effect in this frame and replaces the mission, so check gm and its
        // widgets before calling this. Saved keys, statics and the log can still be read
        // afterwards.
        Frames(1);
        Scene* s = SceneManager::GetActiveScene();
        return s ? s->Name() : "";
    }

    // The default of -1 is no level, so a missing key cannot pass for a stored one.
    int StoredLevel() const { return Prefs::GetInt(keys::kCurrentLevel, -1); }
    // Looks at whether the canvas component is enabled, not at whether the object is active.
    bool MiniMapShown() const { return gm_->MiniMap->Child(1)->GetComponent<Canvas>()->Enabled(); }
};

TEST_F(Navigation, PauseFreezesTheGameAndTheBannerAndResumeRestoresFullVolume) {
    GameManager& gm = StartLevel(4);
    // Sound is stored as off on purpose: a resume that consulted the setting would leave the
    // volume at 0 and fail below.
    Prefs::SetInt(keys::kSound, 0);
    gm.SetInstructionText("hold");
    gm.Pause_Resume();
    EXPECT_TRUE(Shown(gm.PausePanel));
    EXPECT_FALSE(Shown(gm.GamePlay));
    EXPECT_FALSE(MiniMapShown());
    EXPECT_EQ(ads_->shows, 1);
    // The freeze need not come in the same frame as the press; 40 frames, about 0.67 s at 60
    // frames a second, give it time.
    Frames(40);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    // A minute of real time on the pause panel does not use up the banner's five seconds.
    Frames(3600);
    EXPECT_TRUE(BannerShown());

    gm.Pause_Resume();
    EXPECT_FALSE(Shown(gm.PausePanel));
    EXPECT_TRUE(Shown(gm.GamePlay));
    EXPECT_TRUE(MiniMapShown());
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Whatever the sound setting, resuming turns the sound back on.
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    // At most 0.67 s of game time passed before the freeze, so four more seconds stay under the
    // banner's five and the last second goes past them.
    RunSeconds(4.0);
    EXPECT_TRUE(BannerShown());
    RunSeconds(1.0);
    EXPECT_FALSE(BannerShown());
}

TEST_F(Navigation, NextMissionStoresTheNextLevelAndPlaysItsIntro) {
    struct Case {
        int level;
        bool extra;
        // A member pointer lets one table cover both buttons, NextMission and WinAd, which must
        // lead to the same kind of place.
        void (GameManager::*press)();
        int stored;
        std::string_view scene;
    };
    const Case cases[] = {
        {5, false, &GameManager::NextMission, 6, sl::kGameplayName},
        {15, false, &GameManager::NextMission, 16, sl::kCutSceneName},
        {16, false, &GameManager::WinAd, 17, sl::kThunderStormName},
        {23, false, &GameManager::WinAd, 24, sl::kCutSceneName},
        {24, false, &GameManager::NextMission, 25, sl::kThunderStormName},
        {25, false, &GameManager::NextMission, 26, sl::kGameplayName},
        // Rescue levels are entered without their intro, which only the menu plays.
        {27, false, &GameManager::NextMission, 28, sl::kGameplayName},
        {35, false, &GameManager::WinAd, 36, sl::kGameplayName},
        {36, true, &GameManager::NextMission, 36, sl::kGameplayName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Fresh();
        // The list belongs to the engine, and Fresh() makes a new engine, so this has to come
        // after it and before the button is pressed.
        UseFullBuildList();
        GameManager& gm = StartLevel(c.level);
        // SetUp cleared the flag, so a true value here was set by the start of level 36 itself.
        // With it on, the next mission is 36 again instead of 37.
        EXPECT_EQ(GameManager::check_level, c.extra);
        (gm.*c.press)();
        EXPECT_TRUE(Shown(gm.Loading));
        EXPECT_EQ(StoredLevel(), c.stored);
        EXPECT_EQ(LoadedScene(), c.scene);
    }
}

TEST_F(Navigation, RestartReplaysTheLevelWithItsIntroAndResumesAPause) {
    struct Case {
        int level;
        void (GameManager::*press)();
        bool paused;
        std::string_view scene;
    };
    const Case cases[] = {
        {15, &GameManager::RestartMission, false, sl::kGameplayName},
        {16, &GameManager::FailAD, false, sl::kCutSceneName},
        {17, &GameManager::RestartMission, true, sl::kThunderStormName},
        {25, &GameManager::FailAD, false, sl::kThunderStormName},
        {28, &GameManager::RestartMission, true, sl::kGameplayName},
        {36, &GameManager::RestartMission, false, sl::kGameplayName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Fresh();
        UseFullBuildList();
        GameManager& gm = StartLevel(c.level);
        if (c.paused) {
            gm.Pause_Resume();
            // Lets the freeze take hold, so the time scale check below proves that the button
            // undid it.
            Frames(40);
        }
        (gm.*c.press)();
        EXPECT_FALSE(Shown(gm.PausePanel));
        // No frame has run since the press, so the time scale must be restored within the call. A
        // scene loaded at scale 0 would start frozen.
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_TRUE(Shown(gm.Loading));
        EXPECT_EQ(StoredLevel(), c.level);
        // The extra level's flag is set again by the scene that plays it, not carried over.
        EXPECT_FALSE(GameManager::check_level);
        EXPECT_EQ(LoadedScene(), c.scene);
    }
}

TEST_F(Navigation, HomeFromThePausePanelResumesBeforeTheMenuLoads) {
    UseFullBuildList();
    GameManager& gm = StartLevel(9);
    gm.Pause_Resume();
    Frames(40);
    // Without this the test would pass even if the pause had not yet stopped time.
    ASSERT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    gm.Home();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(Shown(gm.Loading));
    EXPECT_EQ(LoadedScene(), sl::kMainMenuName);
    // Going home does not advance the level; the menu finds the same one stored.
    EXPECT_EQ(StoredLevel(), 9);
}

TEST_F(Navigation, ScenesMissingFromTheBuildAreReplacedByAPlayableOne) {
    struct Case {
        int level;
        void (GameManager::*press)();
        int stored;
        std::string_view scene;
    };
    const Case cases[] = {
        {15, &GameManager::NextMission, 16, sl::kGameplayName},
        {16, &GameManager::NextMission, 17, sl::kGameplayName},
        {18, &GameManager::RestartMission, 18, sl::kGameplayName},
        {19, &GameManager::RestartMission, 19, sl::kGameplayName},
        {3, &GameManager::Home, 3, sl::kSplashName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Fresh();
        // With two scenes available, a level's intro falls back to the gameplay scene and the menu
        // to the splash scene.
        UseBuildList({sl::kSplashIndex, sl::kGameplayIndex});
        GameManager& gm = StartLevel(c.level);
        (gm.*c.press)();
        // The level is stored as usual even when its scene is replaced.
        EXPECT_EQ(StoredLevel(), c.stored);
        EXPECT_EQ(LoadedScene(), c.scene);
        // The replacement has to be chosen before the load is requested: the engine's own load
        // error must not appear, and the notice about the build must appear once.
        EXPECT_EQ(log_->CountContaining("couldn't be loaded"), 0);
        EXPECT_EQ(log_->CountContaining("is not in this build"), 1);
    }
}

TEST_F(Navigation, TheLevelChooserOfTheExtraLevelPlaysAPlainMission) {
    UseFullBuildList();
    GameManager& gm = StartLevel(36);
    // Confirms that the flag was on, so the later false comes from the level choice and not from a
    // flag that was never set.
    ASSERT_TRUE(GameManager::check_level);
    gm.active_screen();
    EXPECT_TRUE(Shown(gm.level_select));
    gm.level_selection(7);
    EXPECT_EQ(StoredLevel(), 7);
    // Level 7 is not the extra level: its next mission must be 8, not 36 again.
    EXPECT_FALSE(GameManager::check_level);
    EXPECT_EQ(LoadedScene(), sl::kGameplayName);
}

TEST_F(Navigation, TheRatePopUpOpensOnEveryFifthCallUntilThePlayerRates) {
    GameManager& gm = StartLevel(2);
    // The number of calls is kept under this key. It runs from 0 to 4, and the fifth call opens
    // the pop-up and puts it back to 0.
    Prefs::SetInt(keys::kFuelTank, 0);
    for (int call = 1; call <= 4; ++call) {
        gm.rateUspopUp();
        EXPECT_FALSE(Shown(gm.RateUsPopUP)) << "call " << call;
        EXPECT_EQ(Prefs::GetInt(keys::kFuelTank, -1), call);
    }
    gm.rateUspopUp();
    EXPECT_TRUE(Shown(gm.RateUsPopUP));
    EXPECT_EQ(Prefs::GetInt(keys::kFuelTank, -1), 0);

    gm.rateUspopUp_close();
    EXPECT_FALSE(Shown(gm.RateUsPopUP));
    // Opened by hand because closing it has just hidden it; otherwise the check after Rate_us
    // would prove nothing.
    gm.RateUsPopUP->SetActive(true);
    gm.Rate_us();
    EXPECT_FALSE(Shown(gm.RateUsPopUP));
    EXPECT_EQ(Prefs::GetInt(keys::kReview, -1), 5);
    // 10 lies outside the counting range and marks the player as having rated.
    EXPECT_EQ(Prefs::GetInt(keys::kFuelTank, -1), 10);
    EXPECT_EQ(openedUrls_,
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.Vornalis.Brisvalley"});
    // Twenty calls would open the pop-up four times if counting went on. The value stays at 10, so
    // it does not.
    for (int call = 0; call < 20; ++call) gm.rateUspopUp();
    EXPECT_FALSE(Shown(gm.RateUsPopUP));
    EXPECT_EQ(Prefs::GetInt(keys::kFuelTank, -1), 10);
}

TEST_F(Navigation, TheBrakeTakesTheThrottleDownWhileHeldAndStopsAtZero) {
    GameManager& gm = StartLevel(2);
    Scrollbar& throttle = *gm.throttle;
    throttle.SetValue(1.0f);
    gm.breaking_true();
    Frames(50);
    // Each frame held takes off 0.009, so 50 frames bring the throttle from 1.0 to 0.55.
    EXPECT_NEAR(throttle.Value(), 1.0f - 50 * 0.009f, 1e-4f);
    gm.breaking_false();
    // After the release the value must stand still, which shows that the brake acts while held and
    // does not run on to zero.
    Frames(10);
    EXPECT_NEAR(throttle.Value(), 1.0f - 50 * 0.009f, 1e-4f);

    // Less than one step is left: 0.005 - 0.009 would be negative, so the result has to be held at
    // 0.
    throttle.SetValue(0.005f);
    gm.breaking_true();
    Frames(1);
    EXPECT_FLOAT_EQ(throttle.Value(), 0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(throttle.Value(), 0.0f);
}

}  // namespace
}  // namespace bv::test
