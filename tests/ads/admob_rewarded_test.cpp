/*
 * Checks how rewarded videos and rewarded interstitials are picked, shown, paid and requested
 * again, and what happens when loads fail, the player closes early or the connection is gone. A
 * show takes a ready video first, then a held rewarded interstitial, and with neither it only
 * requests a new rewarded interstitial. A completed view raises the stored count of watched
 * videos, with or without a garage in the scene. The static slot numbers move on load failures and
 * on shows, so the expected numbers depend on the order of events in each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "platform/ads/full_screen_ad_view.h"
#include "platform/ads/rewarded_ad.h"
#include "platform/ads/rewarded_interstitial_ad.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

using F = AdFormat;

class AdmobRewardedTest : public AdsTest {
protected:
    /// Watches the advert on screen to its end (past an intro too) and closes it.
    void WatchToTheEnd() {
        // Waiting for both lengths makes the helper fit either format: an advert without an intro
        // is simply left on screen longer than its video needs.
        RealSeconds(AdTimings().introLength + AdTimings().videoLength + 0.1);
        EXPECT_TRUE(Press(FullScreenAdView::kCloseName));
        // Gives whatever follows the close a moment to arrive before the caller checks it.
        RealSeconds(0.05);
    }
};

TEST_F(AdmobRewardedTest, TheFirstReadySlotIsShownAndAskedForAgainAtOnce) {
    AdmobManagerComponent& m = MakeManager();
    // With slots 0 and 1 failing, only slot 2 can be ready, so the show has to pass over two empty
    // slots.
    Net().SetUnitFailure(Unit(F::Rewarded, 0), AdErrorCode::NoFill);
    Net().SetUnitFailure(Unit(F::Rewarded, 1), AdErrorCode::NoFill);
    Frames(1);
    RealSeconds(1.0);
    EXPECT_FALSE(m.IsVideoAdReady0());
    EXPECT_FALSE(m.IsVideoAdReady1());
    EXPECT_TRUE(m.IsVideoAdReady2());
    // Two load failures moved the slot number 2 -> 0 -> 1.
    EXPECT_EQ(AdmobManager::rewardBasedVideoNo, 1);
    size_t from = Net().Requests().size();
    // Holding the shown ad keeps its address in use, so the comparison below cannot be confused by
    // a new ad allocated in the same place.
    std::shared_ptr<RewardedAd> shown = m.rewardBasedVideo2;
    m.ShowRewardBasedVideo();
    // The show moves the number from 1 to 2, the slot it took the video from.
    EXPECT_EQ(AdmobManager::rewardBasedVideoNo, 2);
    EXPECT_EQ(Requested(F::Rewarded, from), std::vector<std::string>{Unit(F::Rewarded, 2)});
    EXPECT_NE(m.rewardBasedVideo2, shown) << "slot 2 holds a fresh ad while the shown one plays";
    EXPECT_EQ(log_->Count("<color=red>Rewarded Video Show: </color> 2"), 1);
    EXPECT_TRUE(Net().FullScreenShowing());
}

// Slot numbers run from 0 to 2, so a failure at 2 wraps to 0. Only the number moves; the failed
// slot is not requested again by itself.
TEST_F(AdmobRewardedTest, ALoadFailureWhileTheSlotNumberIsTwoMakesItZeroAndAsksForNothing) {
    AdmobManagerComponent& m = MakeManager();
    Net().SetUnitFailure(Unit(F::Rewarded, 0), AdErrorCode::NoFill);
    Frames(1);
    // Still 2 after one frame, because the failing load has not answered yet.
    ASSERT_EQ(AdmobManager::rewardBasedVideoNo, 2);
    size_t from = Net().Requests().size();
    RealSeconds(1.0);
    EXPECT_EQ(AdmobManager::rewardBasedVideoNo, 0);
    EXPECT_TRUE(Requested(F::Rewarded, from).empty());
    EXPECT_EQ(log_->Count("HandleRewardedAdFailedToLoad event received with message: "), 1);
    (void)m;
}

TEST_F(AdmobRewardedTest, OneWatchedVideoPaysTheGarageOnceAndAsksForTheSlotAgain) {
    AdmobManagerComponent& m = StartManager();
    MakeGarage();
    m.ShowRewardBasedVideo();
    ASSERT_EQ(log_->Count("<color=red>Rewarded Video Show: </color> 0"), 1);
    // Taken after the show, so the request that the show makes at once for its own slot is not
    // among those counted below.
    size_t from = Net().Requests().size();
    WatchToTheEnd();
    EXPECT_EQ(VideosWatched(), 1);
    EXPECT_EQ(AdmobManager::rewardOption, "");
    // Count matches whole log lines: start-up has already logged "Request Reward" three times, and
    // none of those is counted here.
    EXPECT_EQ(log_->Count("Reward"), 1);
    EXPECT_EQ(log_->Count("HandleRewardedAdOpening event received"), 1);
    EXPECT_EQ(log_->Count("HandleRewardedAdClosed event received"), 1);
    // The garage's handler asks for a new video and rewarded interstitial, then the manager
    // asks for slot 0 once more.
    EXPECT_EQ(Requested(F::Rewarded, from),
              (std::vector<std::string>{Unit(F::Rewarded, 0), Unit(F::Rewarded, 0)}));
    EXPECT_EQ(Requested(F::RewardedInterstitial, from).size(), 1u);
}

TEST_F(AdmobRewardedTest, AVideoClosedEarlyPaysNothing) {
    AdmobManagerComponent& m = StartManager();
    MakeGarage();
    m.ShowRewardBasedVideo();
    RealSeconds(3.0);
    ASSERT_TRUE(Press(FullScreenAdView::kCloseName));
    // Waits one more full video length after the close, so a reward still running on the video's
    // own clock would have been paid by now.
    RealSeconds(AdTimings().videoLength);
    EXPECT_EQ(VideosWatched(), 0);
    EXPECT_FALSE(AdmobManager::rewardOption.has_value());
}

TEST_F(AdmobRewardedTest, ARewardWithNoGarageRunningIsStillCountedAndTheVideosAskedFor) {
    // Starting from 9 and ending at 10 shows that the reward adds to the stored total instead of
    // starting a new count.
    Prefs::SetInt(keys::kTotalVideosWatched, 9);
    AdmobManagerComponent& m = StartManager();
    m.ShowRewardBasedVideo();
    size_t from = Net().Requests().size();
    WatchToTheEnd();
    EXPECT_EQ(Prefs::GetInt(keys::kTotalVideosWatched, 0), 10);
    EXPECT_EQ(Requested(F::Rewarded, from).size(), 2u);
    EXPECT_EQ(Requested(F::RewardedInterstitial, from).size(), 1u);
}

TEST_F(AdmobRewardedTest, WithNoVideoReadyAHeldRewardedInterstitialIsOfferedAndPays) {
    AdmobManagerComponent& m = MakeManager();
    for (int n = 0; n < 3; ++n) Net().SetUnitFailure(Unit(F::Rewarded, n), AdErrorCode::NoFill);
    Frames(1);
    RealSeconds(1.0);
    // Only slot 1 holds one: the start-up load answered into slot 0; move it.
    ASSERT_TRUE(m.rewardedInterstitialAd0);
    // The move leaves slot 0 empty, so the show must go on to slot 1 to find an advert.
    m.rewardedInterstitialAd1 = std::move(m.rewardedInterstitialAd0);
    MakeGarage();
    m.ShowRewardBasedVideo();
    Frames(1);
    EXPECT_EQ(log_->Count("Rewarded interstitial ad has presented."), 1);
    // The skip control can be pressed, but the test leaves it alone and lets the intro run out.
    ASSERT_TRUE(Pressable(FullScreenAdView::kSkipName));
    WatchToTheEnd();
    EXPECT_EQ(VideosWatched(), 1);
    EXPECT_EQ(log_->Count("Rewarded interstitial ad has dismissed presentation."), 1);
    EXPECT_EQ(log_->Count("Rewarded interstitial ad has received a paid event."), 1);
    // Shown again: it was used up, so it fails to present and the next slot is asked for.
    size_t from = Net().Requests().size();
    // Set to 2 so that the failed presentation has to wrap the number to 0, which is also the slot
    // requested next.
    AdmobManager::rewardInterBasedVideoNo = 2;
    m.ShowRewardedInterstitialAd();
    Frames(1);
    EXPECT_EQ(log_->Count("Rewarded interstitial ad has failed to present."), 1);
    EXPECT_EQ(AdmobManager::rewardInterBasedVideoNo, 0);
    EXPECT_EQ(Requested(F::RewardedInterstitial, from),
              std::vector<std::string>{Unit(F::RewardedInterstitial, 0)});
}

TEST_F(AdmobRewardedTest, WithNothingToShowARewardedInterstitialIsAskedForAndNothingShown) {
    AdmobManagerComponent& m = MakeManager();
    // Failing the three video slots and the one rewarded interstitial requested at start-up leaves
    // the show with nothing to fall back on.
    for (int n = 0; n < 3; ++n) Net().SetUnitFailure(Unit(F::Rewarded, n), AdErrorCode::NoFill);
    Net().SetUnitFailure(Unit(F::RewardedInterstitial, 0), AdErrorCode::NoFill);
    Frames(1);
    RealSeconds(1.0);
    EXPECT_FALSE(m.rewardedInterstitialAd0) << "a failed load leaves the slot as it was";
    EXPECT_EQ(AdmobManager::rewardInterBasedVideoNo, 0) << "and moves no slot number";
    size_t from = Net().Requests().size();
    m.ShowRewardBasedVideo();
    // The slot number never moved from 0, so the new request goes to slot 0.
    EXPECT_EQ(Requested(F::RewardedInterstitial, from),
              std::vector<std::string>{Unit(F::RewardedInterstitial, 0)});
    EXPECT_EQ(AdmobManager::rewardOption, "");
    EXPECT_FALSE(Net().FullScreenShowing());
}

TEST_F(AdmobRewardedTest, WithoutInternetTheShowDoesNothingAtAll) {
    AdmobManagerComponent& m = StartManager();
    // The connection drops only after the loads have answered, so videos are ready and nothing but
    // the missing connection can hold back the show.
    SetOnline(false);
    size_t requests = Net().Requests().size();
    log_->Clear();
    m.ShowRewardBasedVideo();
    Frames(2);
    EXPECT_FALSE(Net().FullScreenShowing());
    EXPECT_EQ(Net().Requests().size(), requests);
    EXPECT_TRUE(log_->Lines().empty());
}

}  // namespace
}  // namespace bv::test
