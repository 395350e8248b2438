// The splash over launches: the rating counter, the star panel and its follow-ups, pressed
// by name as a finger would.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "menus/start_scene.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "scenes/splash_scene.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"
#include "support/engine_fixture.h"

namespace bv {
namespace {

using scenes_list::kMainMenuIndex;
using scenes_list::kSplashIndex;

class SplashTest : public test::EngineTest {
protected:
    /// A launch: a new engine on the same data folder, the splash and its first frame. The
    /// menu stands in as an empty scene, so the splash's own way there is what is seen.
    StartScene& Launch() {
        RestartEngine(DefaultConfig());
        engine_->SetBuildList({{kSplashIndex, "splash", scenes::BuildSplashScene},
                               {kMainMenuIndex, "main_menu", nullptr}});
        engine_->LoadScene(kSplashIndex);
        Frames(1);
        start_ = GameObject::FindObjectOfType<StartScene>();
        EXPECT_NE(start_, nullptr);
        return *start_;
    }
    int Review() { return Prefs::GetInt(keys::kReview, -100); }
    int SceneIndex() { return engine_->ActiveScene()->BuildIndex(); }
    bool Shown(const Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); }
    bool Press(const std::string& name) {
        return engine_->GetSystem<UiSystem>()->PressButton(name);
    }
    /// Which of stars 1 to 5 are lit, as "11100".
    std::string Lit() {
        std::string s;
        for (const Ref<Image>& star : start_->starImage) s += star && star->Enabled() ? '1' : '0';
        return s;
    }
    /// Seconds of game time from now until the menu has replaced the splash.
    double SecondsToMenu() {
        double from = engine_->Clock().gameTime;
        while (SceneIndex() == kSplashIndex && engine_->Clock().gameTime - from < 30.0) Frames(1);
        return engine_->Clock().gameTime - from;
    }

    StartScene* start_ = nullptr;
};

TEST_F(SplashTest, TheFirstLaunchCountsAndMovesOnTheSecondAsksAndWaits) {
    StartScene& first = Launch();
    EXPECT_FALSE(Shown(first.starPanel));
    EXPECT_FALSE(Shown(first.LoadingPanel));
    EXPECT_EQ(Review(), 1);
    // Two seconds of waiting; the load happens at the start of the frame after.
    EXPECT_NEAR(SecondsToMenu(), StartScene::kMenuDelay, 2.5 / 60.0);

    StartScene& second = Launch();
    EXPECT_TRUE(Shown(second.starPanel));
    EXPECT_TRUE(Shown(second.LoadingPanel));
    EXPECT_EQ(Lit(), "00000");
    RunSeconds(20.0);
    EXPECT_EQ(SceneIndex(), kSplashIndex);
    EXPECT_EQ(Review(), 1);  // unanswered, it asks again at the next launch
    EXPECT_TRUE(Shown(Launch().starPanel));
}

// The counter at launch: what the splash shows and what it stores. Out-of-range values
// count on without passing the largest integer.
TEST_F(SplashTest, TheCounterDecidesEachLaunch) {
    struct Case {
        int stored;
        bool asks;
        int after;
    } cases[] = {{0, false, 1},
                 {1, true, 1},
                 {2, false, 3},
                 {4, false, 5},
                 {5, false, 6},
                 {-3, false, -2},
                 {INT_MAX, false, INT_MAX}};
    for (const Case& c : cases) {
        Prefs::SetInt(keys::kReview, c.stored);
        engine_->Frame();  // on disk before the next launch
        StartScene& s = Launch();
        EXPECT_EQ(Shown(s.starPanel), c.asks) << c.stored;
        EXPECT_EQ(Review(), c.after) << c.stored;
    }
}

TEST_F(SplashTest, ThreeStarsThankForASecondAndAskAgainTwoLaunchesLater) {
    Prefs::SetInt(keys::kReview, 1);
    StartScene& s = Launch();
    ASSERT_TRUE(Press("Stars 3"));
    EXPECT_EQ(s.startcOUNT, 3);
    EXPECT_EQ(Lit(), "11100");
    RunSeconds(0.45);
    EXPECT_TRUE(Shown(s.starPanel));
    RunSeconds(0.1);  // the follow-up
    EXPECT_FALSE(Shown(s.starPanel));
    EXPECT_TRUE(Shown(s.thankyouPanel));
    EXPECT_FALSE(Shown(s.LoadingPanel));
    EXPECT_EQ(Review(), StartScene::kAskLater);
    RunSeconds(1.0);
    EXPECT_FALSE(Shown(s.thankyouPanel));
    EXPECT_NEAR(SecondsToMenu(), 1.0, 3.0 / 60.0);  // 2 s after the follow-up
    EXPECT_TRUE(openedUrls_.empty());

    EXPECT_FALSE(Shown(Launch().starPanel));
    EXPECT_EQ(Review(), 1);
    EXPECT_TRUE(Shown(Launch().starPanel));
}

TEST_F(SplashTest, FiveStarsOpenTheStoreAndNeverAskAgain) {
    Prefs::SetInt(keys::kReview, 1);
    StartScene& s = Launch();
    ASSERT_TRUE(Press("Stars 5"));
    EXPECT_EQ(Lit(), "11111");
    RunSeconds(0.95);
    EXPECT_TRUE(openedUrls_.empty());
    RunSeconds(0.1);
    ASSERT_EQ(openedUrls_, std::vector<std::string>{build::StoreListingUrl()});
    EXPECT_EQ(Review(), StartScene::kDone);
    EXPECT_FALSE(Shown(s.starPanel));
    EXPECT_FALSE(Shown(s.thankyouPanel));
    EXPECT_NEAR(SecondsToMenu(), 1.95, 3.0 / 60.0);
    for (int launch = 0; launch < 3; ++launch) EXPECT_FALSE(Shown(Launch().starPanel));
    EXPECT_EQ(Review(), StartScene::kDone + 3);
}

// Each press schedules its own follow-up: the low one stores 0 first, then the high one
// finds 5 in the count, opens the store and stores 5. Both schedule the menu.
TEST_F(SplashTest, TwoStarPressesInARowEachRunTheirFollowUp) {
    Prefs::SetInt(keys::kReview, 1);
    StartScene& s = Launch();
    ASSERT_TRUE(Press("Stars 2"));
    RunSeconds(0.2);
    ASSERT_TRUE(Press("Stars 5"));
    EXPECT_EQ(s.startcOUNT, 5);
    EXPECT_EQ(Lit(), "11111");
    RunSeconds(0.35);  // the low follow-up, 0.5 s after the first press
    EXPECT_EQ(Review(), StartScene::kAskLater);
    EXPECT_TRUE(Shown(s.thankyouPanel));
    EXPECT_TRUE(openedUrls_.empty());
    RunSeconds(0.7);  // the high follow-up, 1 s after the second
    EXPECT_EQ(Review(), StartScene::kDone);
    EXPECT_EQ(openedUrls_.size(), 1u);
    EXPECT_FALSE(Shown(s.thankyouPanel));
    // The first scheduled load, 2 s after the low follow-up, takes the player on.
    EXPECT_NEAR(SecondsToMenu(), 1.25, 3.0 / 60.0);
    EXPECT_EQ(Review(), StartScene::kDone);
}

// Neither close control nor the back key leaves the player on the splash.
TEST_F(SplashTest, ClosingOrRatingOnTheStoreMovesOnAndNeverAsksAgain) {
    for (const char* way : {"OffStar_Panel", "RateUs", "back key"}) {
        Prefs::SetInt(keys::kReview, 1);
        openedUrls_.clear();
        StartScene& s = Launch();
        if (std::string(way) == "back key") {
            Input::System()->AddSource<ScriptedInput>().Tap(KeyCode::Escape);
            Frames(2);
        } else {
            ASSERT_TRUE(Press(way));
        }
        EXPECT_FALSE(Shown(s.starPanel)) << way;
        EXPECT_EQ(Review(), StartScene::kDone) << way;
        EXPECT_EQ(openedUrls_.size(), std::string(way) == "RateUs" ? 1u : 0u) << way;
        EXPECT_NEAR(SecondsToMenu(), StartScene::kMenuDelay, 3.0 / 60.0) << way;
    }
}

// Off the rating panel the back key does nothing: the menu is not scheduled twice.
TEST_F(SplashTest, TheBackKeyWhileWaitingChangesNothing) {
    Launch();
    Input::System()->AddSource<ScriptedInput>().Tap(KeyCode::Escape);
    Frames(2);
    EXPECT_EQ(Review(), 1);
    EXPECT_NEAR(SecondsToMenu(), StartScene::kMenuDelay - 2.0 / 60.0, 2.5 / 60.0);
}

// Until the menu is in the build, the splash hands over to the gameplay scene, which plays
// the stored level.
TEST_F(SplashTest, WithoutTheMenuTheSplashFallsBackToTheGameplayScene) {
    std::vector<SceneEntry> list = scenes::BuildList();
    std::erase_if(list, [](const SceneEntry& e) { return e.index == scenes_list::kMainMenuIndex; });
    engine_->SetBuildList(list);
    engine_->LoadScene(kSplashIndex);
    RunSeconds(2.2);
    EXPECT_EQ(engine_->ActiveScene()->Name(), scenes_list::kGameplayName);
    EXPECT_TRUE(log_->Has("scene 1 is not in this build; loading 2 instead"));
}

}  // namespace
}  // namespace bv
