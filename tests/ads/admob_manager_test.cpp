/*
 * Drives a manager built with the publisher's units against the local ad network and checks its
 * start-up requests, slot numbers, consent extra, test units and interstitial show routine. A test
 * makes the manager, lets start-up run on the next frame, advances real time so that loads answer,
 * and then compares the network's request record, the captured log and the static slot numbers.
 * Load failures have to be set before time moves on, because a load answers only as time passes.
 * Index bookmarks into the request record separate what start-up asked for from what the tested
 * call asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "mission/game_manager.h"
#include "platform/ads/full_screen_ad_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/core/game_object.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

using AdmobManagerTest = AdsTest;
using F = AdFormat;

// Both managers exist before any frame runs, so the second is still alive when the instance is
// first checked and is gone one frame later.
TEST_F(AdmobManagerTest, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
    AdmobManagerComponent& first = MakeManager();
    AdmobManagerComponent& second = MakeManager();
    EXPECT_EQ(AdmobManager::instance.Get(), &first);
    // The Ref turns false when its object is destroyed, so it can still be tested after the frame,
    // when the plain reference can no longer be used.
    Ref<AdmobManagerComponent> copy(&second);
    Frames(1);
    EXPECT_FALSE(copy) << "the later copy is still there";
    // The copy asked for nothing: start-up made three interstitial requests, not six.
    EXPECT_EQ(Requested(F::Interstitial).size(), 3u);
    // Two empty scenes are enough: loading index 1 replaces the current scene, and the instance
    // must still be the first manager afterwards.
    engine_->SetBuildList({{0, "a", [](Scene&) {}}, {1, "b", [](Scene&) {}}});
    engine_->LoadScene(1);
    Frames(2);
    EXPECT_EQ(AdmobManager::instance.Get(), &first);
}

// The comparison covers requests of every format in one list, so an unexpected banner request
// would fail it as surely as a wrong order.
TEST_F(AdmobManagerTest, StartUpRequestsEveryFormatInItsOrderAndLeavesTheSlotNumbers) {
    MakeManager();
    Frames(1);
    std::vector<std::string> order;
    for (const AdRequestRecord& r : Net().Requests()) order.push_back(r.unitId);
    EXPECT_EQ(order, (std::vector<std::string>{Unit(F::Interstitial, 0), Unit(F::Interstitial, 1),
                                               Unit(F::Interstitial, 2), Unit(F::Rewarded, 0),
                                               Unit(F::Rewarded, 1), Unit(F::Rewarded, 2),
                                               Unit(F::RewardedInterstitial, 0)}));
    // The interstitial and rewarded numbers rest on the last slot asked for, so a plain request
    // made next goes to slot 2. No banner was requested, so its number is still 0.
    EXPECT_EQ(AdmobManager::intersNo, 2);
    EXPECT_EQ(AdmobManager::rewardBasedVideoNo, 2);
    EXPECT_EQ(AdmobManager::bannerNo, 0);
    EXPECT_EQ(log_->Count("<color=red>Request: </color> 0"), 1);
    EXPECT_EQ(log_->Count("<color=red>Rewarded Video Request: </color> 2"), 1);
    EXPECT_EQ(log_->Count("Request Reward"), 3);
}

TEST_F(AdmobManagerTest, NpaTravelsAsReadAtStartUpAndNotWithTheRewardedInterstitial) {
    struct Case {
        std::optional<int> stored;
        std::string sent;
    };
    // With nothing stored the manager sends "1"; a stored 0 or 1 is sent as it stands.
    for (const Case& c : std::vector<Case>{{std::nullopt, "1"}, {0, "0"}, {1, "1"}}) {
        SCOPED_TRACE(c.sent);
        Fresh();
        if (c.stored) Prefs::SetInt(keys::kNpa, *c.stored);
        AdmobManagerComponent& m = MakeManager();
        // This has to be set before the frame below, since that frame runs the start-up.
        m.loadBannerInStart = true;
        Frames(1);
        // A choice stored while the manager runs waits for the next start of the process.
        Prefs::SetInt(keys::kNpa, c.sent == "1" ? 0 : 1);
        // These two requests come after the stored value was flipped, so the loop below checks
        // requests from before and after the change against the same expected value.
        m.RequestBanner();
        m.RequestInterstitial(false);
        for (const AdRequestRecord& r : Net().Requests()) {
            SCOPED_TRACE(r.unitId);
            if (r.format == F::RewardedInterstitial) {
                // The extras are empty here, so the flag is absent rather than sent with some
                // default.
                EXPECT_TRUE(r.extras.empty());
            } else {
                ASSERT_EQ(r.extras.size(), 1u);
                EXPECT_EQ(r.Extra("npa"), c.sent);
            }
        }
        // In the row with nothing stored, the stored value is 0 by now, yet the manager must still
        // answer 1.
        EXPECT_EQ(m.GetNpaValue(), c.sent == "1" ? 1 : 0);
    }
}

TEST_F(AdmobManagerTest, TestAdsPicksTheNetworksTestUnitsWhereARequestHonoursIt) {
    struct Case {
        const char* what;
        std::function<void(AdmobManagerComponent&)> request;
        F format;
        std::string withTestAds;
        std::string without;
    };
    // The last column follows from the slot numbers start-up leaves: banner 0, interstitial 2,
    // rewarded 2. The custom-size banner and the rewarded interstitial name the same unit in both
    // columns, because testAds does not change what they ask for.
    const std::vector<Case> cases = {
        {"default banner", [](auto& m) { m.RequestBanner(); }, F::Banner, TestUnit(F::Banner),
         Unit(F::Banner, 0)},
        {"banner with a size",
         [](auto& m) { m.RequestBanner(AdSize::Leaderboard(), AdPosition::Top, false); }, F::Banner,
         TestUnit(F::Banner), Unit(F::Banner, 0)},
        {"banner of a custom size",
         [](auto& m) {
             m.RequestBanner(Vector2{300, 60}, Vector2{0, 0});
         },
         F::Banner, Unit(F::Banner, 0), Unit(F::Banner, 0)},
        {"interstitial", [](auto& m) { m.RequestInterstitial(false); }, F::Interstitial,
         TestUnit(F::Interstitial), Unit(F::Interstitial, 2)},
        {"rewarded", [](auto& m) { m.RequestRewardedVideo(); }, F::Rewarded, TestUnit(F::Rewarded),
         Unit(F::Rewarded, 2)},
        {"rewarded interstitial", [](auto& m) { m.RequestRewardedInterstitialVideo(); },
         F::RewardedInterstitial, Unit(F::RewardedInterstitial, 0),
         Unit(F::RewardedInterstitial, 0)},
    };
    for (const Case& c : cases) {
        for (bool testAds : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (testAds ? " with test ads" : ""));
            Fresh();
            AdmobManagerComponent& m = MakeManager();
            // Start-up runs with the flag already set, so its own requests may use test units as
            // well; the bookmark below keeps them out of the comparison.
            m.testAds = testAds;
            Frames(1);
            // Without this bookmark the interstitial row would find four requests, three from
            // start-up and one from the call, instead of one.
            size_t from = Net().Requests().size();
            c.request(m);
            EXPECT_EQ(Requested(c.format, from),
                      std::vector<std::string>{testAds ? c.withTestAds : c.without});
        }
    }
}

// One frame runs start-up but answers no load, so the show finds every slot empty. It then asks
// again for the slot the number points at, which is 2, instead of trying all three.
TEST_F(AdmobManagerTest, RightAfterStartUpNothingIsLoadedAndOnlySlotTwoIsAskedAgain) {
    AdmobManagerComponent& m = MakeManager();
    Frames(1);
    size_t from = Net().Requests().size();
    m.ShowInterstitial();
    EXPECT_EQ(log_->Count("Interstitial"), 1);
    EXPECT_EQ(Requested(F::Interstitial, from), std::vector<std::string>{Unit(F::Interstitial, 2)});
    // Six seconds is longer than the whole show routine timed in a later test, so an advert shown
    // late, once its load had answered, would be caught here.
    RealSeconds(6.0);
    EXPECT_FALSE(Net().FullScreenShowing());
    EXPECT_EQ(log_->CountContaining("<color=red>Show: </color>"), 0);
}

/// A mission controller with nothing but its advert panel, as the show routine finds it.
GameObject& MissionWithPanel() {
    // The panel starts hidden so that a test can tell when the show routine switches it on.
    GameObject* panel = GameObject::Create("LoadingAdvert");
    panel->SetActive(false);
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->LoadingAdvert = panel;
    return *panel;
}

// Counted in real seconds from the show call, the panel is on at 0, the advert appears between
// 1.95 and 2.05, the panel is off by 3.05, and the slot is requested again after 3.05 but no later
// than 5.05.
TEST_F(AdmobManagerTest, WithOnlySlotOneLoadedItsRoutineShowsItOverAPausedGameOnRealTime) {
    AdmobManagerComponent& m = MakeManager();
    // Failing slots 0 and 2 leaves slot 1 as the only loaded one, so the show has to find it even
    // though the slot number is 2.
    Net().SetUnitFailure(Unit(F::Interstitial, 0), AdErrorCode::NoFill);
    Net().SetUnitFailure(Unit(F::Interstitial, 2), AdErrorCode::NoFill);
    GameObject& panel = MissionWithPanel();
    RealSeconds(1.0);
    EXPECT_EQ(log_->Count("HandleInterstitialFailedToLoad event received with message: "), 2);
    EXPECT_EQ(log_->Count("HandleInterstitialLoaded event received"), 1);
    EXPECT_EQ(AdmobManager::intersNo, 2) << "load failures move no slot number";
    // Scaled time stands still at 0, so a routine waiting on game time would never reach the
    // advert.
    Time::SetTimeScale(0.0f);
    size_t from = Net().Requests().size();
    m.ShowInterstitial();
    EXPECT_EQ(log_->Count("<color=red>Show: </color> 1"), 1);
    EXPECT_TRUE(panel.ActiveSelf());
    RealSeconds(1.95);
    EXPECT_FALSE(Net().FullScreenShowing());
    RealSeconds(0.1);
    EXPECT_TRUE(Net().FullScreenShowing());
    EXPECT_TRUE(panel.ActiveSelf());
    RealSeconds(1.0);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(Requested(F::Interstitial, from).empty());
    RealSeconds(2.0);
    EXPECT_EQ(Requested(F::Interstitial, from), std::vector<std::string>{Unit(F::Interstitial, 1)});
    // The number moves from 2 to 1, following the slot that was shown and requested again.
    EXPECT_EQ(AdmobManager::intersNo, 1);
    // The pause the test set is still in force, so the routine has not restarted the game on its
    // way.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(log_->Count("HandleInterstitialOpened event received"), 1);
    // The player closes the advert after the slot was asked for again.
    ASSERT_TRUE(Press(FullScreenAdView::kCloseName));
    Frames(1);
    EXPECT_EQ(log_->Count("HandleInterstitialClosed event received"), 1);
}

// The stored main menu value alone decides whose panel is used. If that controller is missing, the
// routine skips the panel and logs it, even when the other controller has one.
TEST_F(AdmobManagerTest, TheRoutinePicksTheMenusOrTheMissionsPanelByMainMenu) {
    struct Case {
        int mainMenu;
        bool menu, mission;
        const char* shows;
    };
    const std::vector<Case> cases = {{1, true, true, "menu"},
                                     {0, true, true, "mission"},
                                     {1, false, true, "none"},
                                     {0, true, false, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mainMenu) + " " + c.shows);
        Fresh();
        // This lets the interstitials load, so the show below has an advert and starts its
        // routine.
        AdmobManagerComponent& m = StartManager();
        GameObject* menuPanel = GameObject::Create("MenuAdvertPanel");
        menuPanel->SetActive(false);
        if (c.menu) MakeGarage().LoadingAdvert = menuPanel;
        GameObject* missionPanel = c.mission ? &MissionWithPanel() : nullptr;
        Frames(1);
        // Stored after the frame in which the controllers start, so this is the value the show
        // reads.
        Prefs::SetInt(keys::kMainMenu, c.mainMenu);
        log_->Clear();
        m.ShowInterstitial();
        EXPECT_EQ(menuPanel->ActiveSelf(), std::string(c.shows) == "menu");
        if (missionPanel) {
            EXPECT_EQ(missionPanel->ActiveSelf(), std::string(c.shows) == "mission");
        }
        EXPECT_EQ(log_->CountContaining("Loading advert panel skipped"),
                  std::string(c.shows) == "none" ? 1 : 0);
    }
}

TEST_F(AdmobManagerTest, AShowInstantlyRequestShowsTheInterstitialOnceItHasLoaded) {
    AdmobManagerComponent& m = StartManager();
    // Points the request at slot 0 instead of slot 2, where start-up left the number.
    AdmobManager::intersNo = 0;
    m.RequestInterstitial(true);
    // Interstitials from start-up are already loaded, yet nothing appears at once: the show waits
    // for the answer to this new request.
    EXPECT_FALSE(Net().FullScreenShowing());
    RealSeconds(1.0);
    EXPECT_TRUE(Net().FullScreenShowing());
}

}  // namespace
}  // namespace bv::test
