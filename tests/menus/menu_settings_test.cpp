// The menu's start, its settings and links, the adverts before a level and the back key.

#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "mission/game_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/text.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"

namespace bv::test {
namespace {

// Shared entry for the menu tests and, through BackKey, for the back key tests. It adds no state
// of its own: the recording managers and build counts live in MenuTest.
class MenuSettings : public MenuTest {
protected:
    // The order matters. The build list and the managers have to exist before OpenMenu, because
    // the menu's start step already resets the cross-promotion banner; PastCover comes last
    // because the buttons cannot be pressed while the cover is up. Pass `intros` as true when a
    // case ends in an intro scene, so that the scene is there to load.
    Vehicle_selection& Ready(bool intros = false) {
        UseBuildList(intros);
        AddServices();
        OpenMenu();
        PastCover();
        return Vs();
    }
};

// Ready() is not used here because it would run past the cover, and the cover's timing is part of
// what is checked.
TEST_F(MenuSettings, TheStartSetsUpTheVisitAndPreparesTheGameplaySceneOnce) {
    // Stored as 0 so that the 1 read back below can come from nothing but the menu's start.
    Prefs::SetInt(keys::kMainMenu, 0);
    Time::SetTimeScale(0.0f);  // left paused by the mission the player came home from
    GameManager::check_level = true;
    AddServices();
    Vehicle_selection& vs = OpenMenu();
    EXPECT_EQ(Prefs::GetInt(keys::kMainMenu, 0), 1);
    EXPECT_FALSE(GameManager::check_level);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(vs.DummyLoading));
    EXPECT_FALSE(Shown(vs.Loading));
    EXPECT_FALSE(Shown(vs.not_enough_cash));
    EXPECT_EQ(promo_->resets, 1);
    EXPECT_FALSE(Shown(vs.continue_button));  // no level chosen yet
    // The background load is not yet there after the first frame; it appears within the first
    // second.
    EXPECT_EQ(vs.async, nullptr);
    RunSeconds(1.0);
    ASSERT_NE(vs.async, nullptr);
    // Activation is held back, which is how "Level 1" can be built once further down while the
    // active scene is still the menu.
    EXPECT_FALSE(vs.async->allowSceneActivation);
    // 1.0 + 3.9 = 4.9 s keeps the cover up and 0.2 s more, 5.1 s in all, finds it gone, so it
    // lifts about five seconds in.
    RunSeconds(3.9);
    EXPECT_TRUE(Shown(vs.DummyLoading));
    RunSeconds(0.2);
    EXPECT_FALSE(Shown(vs.DummyLoading));
    EXPECT_EQ(builds["Level 1"], 1);
    EXPECT_EQ(ActiveScene(), "main_menu");
}

TEST_F(MenuSettings, TheCoinLabelFollowsTheBalanceEveryFrame) {
    Vehicle_selection& vs = Ready();
    Prefs::SetInt(keys::kCoins, 4321);
    // One frame is enough: the label is refreshed from the stored balance without any call from
    // the test.
    Frames(1);
    EXPECT_EQ(vs.total_coins->GetText(), "4321");
}

TEST_F(MenuSettings, SoundStoredOffStartsSilentAndOnePressTurnsItOn) {
    // Stored before Ready() because the menu applies the sound setting while it starts.
    Prefs::SetInt(keys::kSound, 0);
    Vehicle_selection& vs = Ready();
    EXPECT_EQ(AudioListener::volume, 0.0f);
    // The names read the other way round: `soundOn` is shown while the sound is off, and
    // `SoundOff` while it is on.
    EXPECT_TRUE(Shown(vs.soundOn));
    EXPECT_FALSE(Shown(vs.SoundOff));
    ASSERT_TRUE(Press("Settings true"));
    ASSERT_TRUE(Press("Sound_set"));
    EXPECT_EQ(Prefs::GetInt(keys::kSound, -1), 1);
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(Shown(vs.SoundOff));
    ASSERT_TRUE(Press("Sound_set"));
    EXPECT_EQ(Prefs::GetInt(keys::kSound, -1), 0);
    EXPECT_EQ(AudioListener::volume, 0.0f);
}

TEST_F(MenuSettings, ASoundValueOtherThanZeroOrOneIsLeftAlone) {
    Prefs::SetInt(keys::kSound, 2);
    // A volume of 0.4 is neither of the two values the setting can produce, so a write by the
    // start or by Sound_set would show.
    AudioListener::volume = 0.4f;
    Vehicle_selection& vs = Ready();
    vs.Sound_set();
    EXPECT_EQ(Prefs::GetInt(keys::kSound, -1), 2);
    EXPECT_EQ(AudioListener::volume, 0.4f);
}

TEST_F(MenuSettings, TheSteeringChoiceMovesTheMarkAndStoresTheControls) {
    Vehicle_selection& vs = Ready();
    ASSERT_TRUE(Press("Settings true"));
    ASSERT_TRUE(Press("ControlsSetting true"));
    EXPECT_TRUE(Shown(vs.tick));
    EXPECT_FALSE(Shown(vs.tick2));
    EXPECT_EQ(Prefs::GetInt(keys::kControls, -1), 1);
    EXPECT_TRUE(log_->Has("1 controls"));
    ASSERT_TRUE(Press("ControlsSetting false"));
    EXPECT_FALSE(Shown(vs.tick));
    EXPECT_TRUE(Shown(vs.tick2));
    EXPECT_EQ(Prefs::GetInt(keys::kControls, -1), 0);
    // The marks alone store nothing.
    vs.ControlsSetting(true);
    // Still the 0 from the last button press, although the call above moved the mark back. The
    // button therefore does more than call ControlsSetting, and code that calls it directly must
    // store the choice itself.
    EXPECT_EQ(Prefs::GetInt(keys::kControls, -1), 0);
    ASSERT_TRUE(Press("Settings false"));
}

// Both links are pressed at the same moment, but the later press opens first: more games between
// 0.45 and 0.55 s, the store listing between 0.55 and 0.75 s. The review value 5 is stored with
// the store listing, not at the press.
TEST_F(MenuSettings, QuitRateAndMoreGamesActAfterTheirDelays) {
    Ready();
    ASSERT_TRUE(Press("RateUs"));
    ASSERT_TRUE(Press("MoreGames"));
    RunSeconds(0.45);
    EXPECT_TRUE(openedUrls_.empty());
    RunSeconds(0.1);
    EXPECT_EQ(openedUrls_, std::vector<std::string>{build::MoreGamesUrl()});
    EXPECT_EQ(Prefs::GetInt(keys::kReview, 0), 0);
    RunSeconds(0.2);
    EXPECT_EQ(openedUrls_,
              (std::vector<std::string>{build::MoreGamesUrl(), build::StoreListingUrl()}));
    EXPECT_EQ(Prefs::GetInt(keys::kReview, 0), 5);

    ASSERT_TRUE(Press("Quit"));
    EXPECT_TRUE(Shown(Vs().QuitPanel));
    ASSERT_TRUE(Press("Quit No"));
    EXPECT_FALSE(Shown(Vs().QuitPanel));
    ASSERT_TRUE(Press("Quit"));
    ASSERT_TRUE(Press("Quit_Yes"));
    RunSeconds(0.65);
    EXPECT_FALSE(engine_->QuitRequested());
    // Six frames at 60 a second are 0.1 s, which places the quit between 0.65 and 0.75 s after the
    // press.
    Frames(6);
    EXPECT_TRUE(engine_->QuitRequested());
    // One click per press: RateUs, MoreGames, Quit, Quit No, Quit and Quit_Yes.
    EXPECT_EQ(Clicks(), 6);
}

TEST_F(MenuSettings, TheAdvertButtonsAndTheBannerResetGoToTheirManagers) {
    Vehicle_selection& vs = Ready();
    vs.AddCalling();
    EXPECT_EQ(ads_->shows, 1);
    vs.ResetiAS();
    // The first of the two resets was made by the menu's start.
    EXPECT_EQ(promo_->resets, 2);
    vs.play_audio_tick();
    NullAudioDevice* rec = engine_->GetOrAddSystem<AudioSystem>().Recorder();
    ASSERT_FALSE(rec->started.empty());
    EXPECT_EQ(rec->started.back().clip, "Click");
    EXPECT_FLOAT_EQ(rec->started.back().params.volume, 1.0f);
}

TEST_F(MenuSettings, WithoutTheServicesEachKindOfCallIsSkippedAndSaidOnce) {
    // Ready() would add the managers, so the menu is opened by hand. The cover can stay, as the
    // methods are called directly and no button is pressed.
    UseBuildList(false);
    Vehicle_selection& vs = OpenMenu();
    // Two rounds, so that a line written on every call would be counted twice.
    for (int i = 0; i < 2; ++i) {
        vs.AddCalling();
        vs.WatchRewardVideoAD();
        vs.RewardAfterVideoAd();
        vs.ResetiAS();
    }
    // Said once per process: an earlier test may have said it already.
    for (const char* line : {"no ad manager: menu interstitial show skipped",
                             "no ad manager: menu rewarded video skipped",
                             "no ad manager: menu rewarded video request skipped",
                             "no cross-promotion manager: menu banner reset skipped"}) {
        EXPECT_LE(log_->Count(line), 1) << line;
    }
    // Watched videos are counted even without an ad manager, one for each round.
    EXPECT_EQ(Prefs::GetInt(keys::kTotalVideosWatched, 0), 2);
}

TEST_F(MenuSettings, AdvertsBeforeALevelWaitTheirSecondsThenTakeTheLevelsWay) {
    const struct {
        void (Vehicle_selection::*op)();
        std::string scene;
        double total;  // seconds from the press to the scene change
    } cases[] = {
        {&Vehicle_selection::show_admob, "Level 1", 3.0},
        {&Vehicle_selection::show_admob_first, "cut_scene", 2.7},
        {&Vehicle_selection::show_admob_second, "thunder_strom", 2.7},
        {&Vehicle_selection::show_admob_third, "rescue_scene", 2.7},
    };
    // Every case needs a fresh engine and fresh ad counts, since the one before it has left the
    // menu for another scene.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // No case writes this level, so 9 must come through unchanged.
        Prefs::SetInt(keys::kCurrentLevel, 9);
        Vehicle_selection& vs = Ready(true);
        (vs.*c.op)();
        EXPECT_TRUE(Shown(vs.LoadingAdvert));
        RunSeconds(0.95);
        EXPECT_EQ(ads_->shows, 0);
        RunSeconds(0.1);
        EXPECT_EQ(ads_->shows, 1);
        EXPECT_TRUE(Shown(vs.LoadingAdvert));
        RunSeconds(1.0);
        EXPECT_FALSE(Shown(vs.LoadingAdvert));
        EXPECT_TRUE(Shown(vs.Loading));
        // 2.05 s have passed by now. For a total of 3.0 this runs 0.9 s, to 2.95 s, where the menu
        // must still be active; the 0.1 s after it ends at 3.05 s, with the new scene open. For
        // 2.7 the two checks fall at 2.65 and 2.75 s.
        RunSeconds(c.total - 2.05 - 0.05);
        EXPECT_EQ(ActiveScene(), "main_menu") << c.scene;
        RunSeconds(0.1);
        EXPECT_EQ(ActiveScene(), c.scene);
        // The level is whatever was stored last; the adverts write none.
        EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevel, 0), 9);
    }
}

TEST_F(MenuSettings, TheAdvertAloneAsksForTheNextOneAfterwards) {
    Vehicle_selection& vs = Ready();
    vs.show_admobs();
    RunSeconds(2.05);
    EXPECT_EQ(ads_->shows, 1);
    EXPECT_FALSE(Shown(vs.LoadingAdvert));
    // The next advert is requested between 2.05 and 3.05 s, after the loading panel has closed,
    // and no scene change follows.
    EXPECT_TRUE(ads_->requests.empty());
    RunSeconds(1.0);
    EXPECT_EQ(ads_->requests, std::vector<bool>{false});
    EXPECT_EQ(ActiveScene(), "main_menu");
}

TEST_F(MenuSettings, ContinuePlaysTheStoredLevelTheWayItStarts) {
    const std::pair<int, std::string> cases[] = {
        {7, "Level 1"}, {18, "cut_scene"}, {19, "thunder_strom"}, {31, "rescue_scene"}};
    for (const auto& [level, scene] : cases) {
        TearDown();
        SetUp();
        // Stored before the menu opens: the start shows the continue button when a level has been
        // chosen, and hides it otherwise.
        Prefs::SetInt(keys::kCurrentLevel, level);
        Vehicle_selection& vs = Ready(true);
        EXPECT_TRUE(Shown(vs.continue_button));
        EXPECT_EQ(vs.continue_label->GetText(), "LEVEL " + std::to_string(level));
        ASSERT_TRUE(Press("Continue"));
        // Long enough for both waits seen in the advert test, 3.0 s for "Level 1" and 2.7 s for
        // the intro scenes.
        RunSeconds(3.05);
        EXPECT_EQ(ActiveScene(), scene) << level;
        EXPECT_EQ(ads_->shows, 1);
    }
}

// The class name hides the inherited method BackKey(), so the tests below have to write
// MenuTest::BackKey(); the bare name would mean this type.
class BackKey : public MenuSettings {};

TEST_F(BackKey, InTheGarageItTogglesTheQuitPanel) {
    Vehicle_selection& vs = Ready();
    ASSERT_TRUE(Press("Menu_To_Garage"));
    MenuTest::BackKey();
    EXPECT_TRUE(Shown(vs.QuitPanel));
    MenuTest::BackKey();
    EXPECT_FALSE(Shown(vs.QuitPanel));
    EXPECT_TRUE(Shown(vs.VehicleSelectionPanel));
}

TEST_F(BackKey, InLevelSelectionItGoesBackToTheGarageWithAnAdvert) {
    Vehicle_selection& vs = Ready();
    ASSERT_TRUE(Press("Menu_To_Garage"));
    ASSERT_TRUE(Press("garage_to_Level"));
    MenuTest::BackKey();
    EXPECT_FALSE(Shown(vs.LevelSelectionPanel));
    EXPECT_TRUE(Shown(vs.VehicleSelectionPanel));
    // The garage comes back with a single model showing, the one at index 0.
    EXPECT_EQ(ShownCars(), std::vector<int>{0});
    EXPECT_EQ(ads_->shows, 1);
}

TEST_F(BackKey, OnTheMainMenuItOpensTheQuitPanelButNotUnderALoadingScreen) {
    Vehicle_selection& vs = Ready();
    MenuTest::BackKey();
    EXPECT_TRUE(Shown(vs.QuitPanel));
    MenuTest::BackKey();
    EXPECT_FALSE(Shown(vs.QuitPanel));
    // The covers are switched on by hand, one at a time, and off again so that the second is tried
    // alone.
    for (Ref<GameObject>* cover : {&vs.Loading, &vs.LoadingAdvert}) {
        (*cover)->SetActive(true);
        MenuTest::BackKey();
        EXPECT_FALSE(Shown(vs.QuitPanel));
        (*cover)->SetActive(false);
    }
}

TEST_F(BackKey, AfterALevelPressTheGarageComesBackAndTheLevelStillStarts) {
    Vehicle_selection& vs = Ready();
    ASSERT_TRUE(Press("Menu_To_Garage"));
    ASSERT_TRUE(Press("garage_to_Level"));
    ASSERT_TRUE(Press("Level_To_Play 1"));
    MenuTest::BackKey();
    EXPECT_TRUE(Shown(vs.VehicleSelectionPanel));
    EXPECT_FALSE(Shown(vs.LevelSelectionPanel));
    // The one advert belongs to the step back to the garage, as in the level selection test above.
    EXPECT_EQ(ads_->shows, 1);
    // The back key changes the panels but does not cancel the start already under way.
    RunSeconds(1.0);
    EXPECT_EQ(ActiveScene(), "Level 1");
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLevel, 0), 1);
}

}  // namespace
}  // namespace bv::test
