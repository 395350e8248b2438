/*
 * Runs the simulated ad network through loads, shows and closes, and compares the events an ad
 * raises with an expected list of strings. The fixture registers publisher units, its helpers
 * attach listeners that append to `log_`, and a test then loads an ad, lets real time pass until
 * the answer is due, shows it and presses its controls by name. Order matters: listeners go on
 * before the load, a show needs a finished load, and a frame is stepped after a show or a press
 * before the log is read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad_view.h"
#include "platform/ads/interstitial_ad.h"
#include "platform/ads/rewarded_ad.h"
#include "platform/ads/rewarded_interstitial_ad.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/time/time.h"
#include "platform/ui/ui_system.h"
#include "support/services_fixture.h"

namespace bv::test {
namespace {

// These ids are known to the network because SetUp registers them. An id nobody added, such as
// "nobody/interstitial", is refused with code 1.
constexpr const char* kMyInterstitial = "pub/interstitial";
constexpr const char* kMyRewarded = "pub/rewarded";
constexpr const char* kMyBanner = "pub/banner";

// The listeners capture `this`, and Fresh() keeps the same fixture object, so they stay valid from
// one table case to the next.
class AdNetworkTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Fresh() comes through here too, so a table case finds the three units registered anew.
        Net().AddUnit(kMyInterstitial, AdFormat::Interstitial);
        Net().AddUnit(kMyRewarded, AdFormat::Rewarded);
        Net().AddUnit(kMyBanner, AdFormat::Banner);
    }
    /// A fresh engine for the next case of a table.
    void Fresh() {
        // gtest still makes its own SetUp and TearDown calls around the test, so this pair in the
        // middle keeps them balanced. `log_` belongs to the fixture, not the engine, and would
        // carry the last case's events over if it were not cleared here.
        TearDown();
        log_.clear();
        SetUp();
    }
    static AdNetwork& Net() { return AdNetwork::Current(); }
    // Returns an owned copy, so a table filled before Fresh() still holds valid ids after that
    // network has been torn down.
    static std::string Test(AdFormat f) { return std::string(Net().TestUnitId(f)); }

    /// An interstitial that writes what happens to it into `log_`.
    std::shared_ptr<InterstitialAd> Interstitial(const std::string& unit) {
        // Load failures are logged by number ("failed 3") and refused shows by message ("no show:
        // ..."), so a test can tell the two apart by the text alone.
        auto ad = InterstitialAd::Create(unit);
        ad->OnAdLoaded().AddListener([this] { log_.push_back("loaded"); });
        ad->OnAdFailedToLoad().AddListener(
            [this](const AdError& e) { log_.push_back("failed " + std::to_string(e.GetCode())); });
        ad->OnAdOpening().AddListener([this] { log_.push_back("opening"); });
        ad->OnAdFailedToShow().AddListener(
            [this](const AdError& e) { log_.push_back("no show: " + e.GetMessage()); });
        ad->OnAdClosed().AddListener([this] { log_.push_back("closed"); });
        return ad;
    }
    // Failures and openings are not logged here, so a full run reads "loaded", "earned Reward 1",
    // "closed". The cast to int keeps decimals out of the text: std::to_string would print a
    // floating-point 1 as "1.000000".
    std::shared_ptr<RewardedAd> Rewarded(const std::string& unit) {
        auto ad = RewardedAd::Create(unit);
        ad->OnAdLoaded().AddListener([this] { log_.push_back("loaded"); });
        ad->OnUserEarnedReward().AddListener([this](const Reward& r) {
            log_.push_back("earned " + r.Type + " " + std::to_string(static_cast<int>(r.Amount)));
        });
        ad->OnAdClosed().AddListener([this] { log_.push_back("closed"); });
        return ad;
    }
    // The one-second wait has to outlast the load latency. The clear wipes entries of other ads as
    // well, so check those before calling this.
    std::shared_ptr<InterstitialAd> LoadedInterstitial() {
        auto ad = Interstitial(Test(AdFormat::Interstitial));
        ad->LoadAd(AdRequest());
        RealSeconds(1.0);
        log_.clear();
        return ad;
    }
    // For tests where other events may stand around the one that matters; it says nothing about
    // order or repeats.
    bool Has(const std::string& entry) const {
        return std::find(log_.begin(), log_.end(), entry) != log_.end();
    }

    std::vector<std::string> log_;
};

struct LoadCase {
    const char* what;
    std::string unit;
    AdMode mode;
    // Empty means that no failure is forced on the unit.
    std::optional<AdErrorCode> unitFailure;
    bool online;
    /// Expected outcome: "loaded" or "failed <code>", and how long it takes.
    std::string outcome;
    double seconds;
};

// The rows also fix which rule wins. In Normal mode a forced failure stops even a test unit, Fill
// mode overrides a forced failure, and either Offline mode or a device without internet gives code
// 2.
TEST_F(AdNetworkTest, LoadsAnswerAfterTheirLatencyByTheRulesOfTheModeAndTheUnit) {
    const AdTimings t;
    const std::vector<LoadCase> cases = {
        {"test unit fills",
         Test(AdFormat::Interstitial),
         AdMode::Normal,
         {},
         true,
         "loaded",
         t.fullScreenLoad},
        {"publisher unit fills",
         kMyInterstitial,
         AdMode::Normal,
         {},
         true,
         "loaded",
         t.fullScreenLoad},
        {"unknown unit", "nobody/interstitial", AdMode::Normal, {}, true, "failed 1", t.failedLoad},
        {"unit of another format", kMyRewarded, AdMode::Normal, {}, true, "failed 1", t.failedLoad},
        {"unit set to fail", kMyInterstitial, AdMode::Normal, AdErrorCode::NoFill, true, "failed 3",
         t.failedLoad},
        {"test unit set to fail", Test(AdFormat::Interstitial), AdMode::Normal,
         AdErrorCode::Internal, true, "failed 0", t.failedLoad},
        {"no fill mode",
         Test(AdFormat::Interstitial),
         AdMode::NoFill,
         {},
         true,
         "failed 3",
         t.failedLoad},
        {"fill mode beats a unit's failure", kMyInterstitial, AdMode::Fill, AdErrorCode::NoFill,
         true, "loaded", t.fullScreenLoad},
        {"offline mode", kMyInterstitial, AdMode::Offline, {}, true, "failed 2", t.failedLoad},
        {"device without internet",
         kMyInterstitial,
         AdMode::Normal,
         {},
         false,
         "failed 2",
         t.failedLoad},
        {"slow mode", kMyInterstitial, AdMode::Slow, {}, true, "loaded", t.slowLoad},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // These settings must follow Fresh(), which sets the services up again, and precede
        // LoadAd, whose answer they decide.
        Net().SetMode(c.mode);
        Net().SetUnitFailure(c.unit, c.unitFailure);
        SetOnline(c.online);
        auto ad = Interstitial(c.unit);
        ad->LoadAd(AdRequest());
        // Stops 0.05 s before the latency and then runs to 0.05 s after it. A latency of 0.5 s
        // would have to stay silent up to 0.45 s and be answered by 0.55 s.
        RealSeconds(c.seconds - 0.05);
        EXPECT_TRUE(log_.empty()) << "answered before its latency";
        RealSeconds(0.1);
        // Comparing the whole log also proves that exactly one answer came.
        EXPECT_EQ(log_, std::vector<std::string>{c.outcome});
        EXPECT_EQ(ad->IsLoaded(), c.outcome == "loaded");
    }
}

TEST_F(AdNetworkTest, TheRequestLogKeepsUnitFormatExtrasAndSize) {
    auto banner = BannerView::Create(kMyBanner, AdSize::Leaderboard(), AdPosition::Top);
    banner->LoadAd(AdRequest().AddExtra("npa", "1"));
    auto ad = Interstitial(kMyInterstitial);
    ad->LoadAd(AdRequest());
    // No time has passed since the loads, so a request is recorded at the LoadAd call and not when
    // it is answered. The ASSERT ends the test before the indexing below could run past the end.
    ASSERT_EQ(Net().Requests().size(), 2u);
    const AdRequestRecord& first = Net().Requests()[0];
    EXPECT_EQ(first.unitId, kMyBanner);
    EXPECT_EQ(first.format, AdFormat::Banner);
    EXPECT_EQ(first.Extra("npa"), "1");
    EXPECT_EQ(first.size, AdSize::Leaderboard());
    EXPECT_EQ(Net().Requests()[1].format, AdFormat::Interstitial);
    // Extras belong to the one request they were added to; a key that was not sent gives an empty
    // optional, not an empty string.
    EXPECT_FALSE(Net().Requests()[1].Extra("npa").has_value());
}

TEST_F(AdNetworkTest, OnlyTheAnswerToTheLastLoadCounts) {
    auto ad = Interstitial(kMyInterstitial);
    ad->LoadAd(AdRequest());
    // Five frames are shorter than the load latency, so the first request is still pending when
    // the second replaces it. Had it kept its answer, "loaded" would be in the log as well.
    Frames(5);
    Net().SetUnitFailure(kMyInterstitial, AdErrorCode::NoFill);
    ad->LoadAd(AdRequest());
    RealSeconds(2.0);
    EXPECT_EQ(log_, std::vector<std::string>{"failed 3"});
}

TEST_F(AdNetworkTest, AnInterstitialClosesOnlyAfterItsCountdownAndOnlyOnce) {
    auto ad = LoadedInterstitial();
    ad->Show();
    EXPECT_TRUE(Net().FullScreenShowing());
    Frames(1);
    EXPECT_EQ(log_, std::vector<std::string>{"opening"});
    // Its picture covers the screen: the client draws nothing under it.
    EXPECT_TRUE(engine_->GetOrAddSystem<UiSystem>().ScreenCover());
    // The close control cannot be pressed yet, and the back key below has to obey the same
    // countdown.
    EXPECT_FALSE(Pressable(FullScreenAdView::kCloseName));
    PressBack();
    EXPECT_TRUE(Net().FullScreenShowing()) << "the back key closed it before its countdown";
    RealSeconds(AdTimings().closeCountdown);
    ASSERT_TRUE(Press(FullScreenAdView::kCloseName));
    Frames(1);
    EXPECT_FALSE(Net().FullScreenShowing());
    EXPECT_FALSE(engine_->GetOrAddSystem<UiSystem>().ScreenCover());
    EXPECT_EQ(log_.back(), "closed");
    // One load pays for one show: showing the ad again raises a failure event with its own message
    // instead of being silently ignored.
    ad->Show();
    Frames(1);
    EXPECT_EQ(log_.back(), "no show: The ad has already been shown");
}

TEST_F(AdNetworkTest, ShowsThatCannotHappenFailToShow) {
    auto loaded = LoadedInterstitial();
    auto fresh = Interstitial(kMyInterstitial);
    fresh->Show();
    Frames(1);
    EXPECT_EQ(log_, std::vector<std::string>{"no show: The ad is not ready to be shown"});
    // This helper clears `log_`, which is why the refusal of `fresh` is checked first.
    auto second = LoadedInterstitial();
    loaded->Show();
    second->Show();
    Frames(1);
    // The log also holds the "opening" of the ad that did show, so the test looks for the entry
    // instead of comparing the whole list.
    EXPECT_TRUE(Has("no show: Another full-screen ad is already showing"));
    EXPECT_TRUE(second->IsLoaded()) << "a refused show must not use the ad up";
}

TEST_F(AdNetworkTest, AFullScreenAdvertSilencesTheGameAndTakesItsInput) {
    auto& audio = engine_->GetOrAddSystem<AudioSystem>();
    AudioListener::volume = 0.8f;
    auto ad = LoadedInterstitial();
    InputSystem& input = engine_->GetOrAddSystem<InputSystem>();
    input.SetAxis("Horizontal", 1.0f);
    ad->Show();
    Frames(1);
    EXPECT_EQ(audio.Recorder()->masterVolume, 0.0f);
    // `Input` is the game's view and reads zero under the advert, while the InputSystem still
    // receives the real events. That is why the Escape queued below is hidden from one and visible
    // to the other.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    input.Queue(InputEvent::KeyDown(KeyCode::Escape));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    // The game sets its own volume meanwhile; the advert gives back what the game set.
    AudioListener::volume = 0.5f;
    RealSeconds(AdTimings().closeCountdown);
    ASSERT_TRUE(Press(FullScreenAdView::kCloseName));
    Frames(1);
    EXPECT_FLOAT_EQ(audio.Recorder()->masterVolume, 0.5f);
    // The axis was withheld, not reset: the 1.0 set before the show reads again without being set
    // a second time.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(AdNetworkTest, ARewardedVideoPaysAtItsEndOnRealTimeEvenOverAPausedGame) {
    // With game time standing still, the load, the video and the reward can advance on real time
    // alone.
    Time::SetTimeScale(0.0f);
    auto ad = Rewarded(Test(AdFormat::Rewarded));
    ad->LoadAd(AdRequest());
    RealSeconds(1.0);
    ad->Show();
    // The reward must fall between 0.1 s before and 0.1 s after the end of the video.
    RealSeconds(AdTimings().videoLength - 0.1);
    EXPECT_FALSE(Has("earned Reward 1"));
    RealSeconds(0.2);
    EXPECT_TRUE(Has("earned Reward 1"));
    EXPECT_TRUE(Net().FullScreenShowing()) << "the player closes it";
    ASSERT_TRUE(Press(FullScreenAdView::kCloseName));
    Frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"loaded", "earned Reward 1", "closed"}));
}

TEST_F(AdNetworkTest, ARewardedVideoClosedEarlyOrBackedOutOfEarnsNothing) {
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "close control");
        Fresh();
        auto ad = Rewarded(Test(AdFormat::Rewarded));
        ad->LoadAd(AdRequest());
        RealSeconds(1.0);
        ad->Show();
        // Far enough in for the close control to be pressable, yet before the video's end, where
        // the reward would be due.
        RealSeconds(5.0);
        if (back) {
            PressBack();
        } else {
            ASSERT_TRUE(Press(FullScreenAdView::kCloseName));
            Frames(1);
        }
        // Waits a further whole video length after the close, so that a reward paid late would
        // show up in the log.
        RealSeconds(AdTimings().videoLength);
        EXPECT_EQ(log_, (std::vector<std::string>{"loaded", "closed"}));
    }
}

TEST_F(AdNetworkTest, ARewardedInterstitialCanBeSkippedInItsIntroOrWatchedForItsReward) {
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        Fresh();
        // The ad arrives through the callback, and this pointer keeps it alive afterwards. The
        // lambda refers to this local, so the answer has to come within the wait below, before the
        // variable goes out of scope.
        std::shared_ptr<RewardedInterstitialAd> held;
        RewardedInterstitialAd::Load(Test(AdFormat::RewardedInterstitial), AdRequest(),
                                     [&](auto ad, std::optional<AdError> error) {
                                         EXPECT_FALSE(error);
                                         held = std::move(ad);
                                     });
        RealSeconds(1.0);
        ASSERT_TRUE(held);
        held->OnAdDidDismissFullScreenContent().AddListener(
            [this] { log_.push_back("dismissed"); });
        held->Show([this](const Reward&) { log_.push_back("reward"); });
        Frames(1);
        // The intro offers the skip control but not the close control, which comes into use after
        // the video.
        ASSERT_TRUE(Pressable(FullScreenAdView::kSkipName));
        EXPECT_FALSE(Pressable(FullScreenAdView::kCloseName));
        if (skip) {
            ASSERT_TRUE(Press(FullScreenAdView::kSkipName));
            Frames(1);
            EXPECT_EQ(log_, std::vector<std::string>{"dismissed"});
            continue;
        }
        // Nothing is pressed, so the intro runs out and the video follows; the reward needs both
        // lengths to pass.
        RealSeconds(AdTimings().introLength + AdTimings().videoLength + 0.1);
        ASSERT_TRUE(Press(FullScreenAdView::kCloseName));
        Frames(1);
        EXPECT_EQ(log_, (std::vector<std::string>{"reward", "dismissed"}));
    }
}

TEST_F(AdNetworkTest, ARewardedInterstitialThatFailsToLoadHandsOverNoAd) {
    // Without this flag the test would pass even if the callback, and with it the checks inside,
    // had never run.
    bool called = false;
    RewardedInterstitialAd::Load("nobody/ri", AdRequest(), [&](auto ad, std::optional<AdError> e) {
        called = true;
        EXPECT_FALSE(ad);
        // A failed ASSERT leaves the lambda, not the test, which is enough to keep the next line
        // from reading an empty optional.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, AdErrorCode::InvalidRequest);
    });
    RealSeconds(1.0);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace bv::test
