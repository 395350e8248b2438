/*
 * Checks banner requests against a simulated ad network: how a failure moves on through the three
 * slots, how sizes and positions are converted, and how show, hide and destroy treat the first
 * view. The tests start a manager, make a request and then compare the views, the network's record
 * of requests or the log. Where a result comes later, they let the fixture's time run first. The
 * table-driven tests call `Fresh` before each case, so that each request can be checked in the
 * first slot.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "platform/ads/banner_view.h"

namespace bv::test {
namespace {

using AdmobBannersTest = AdsTest;
using F = AdFormat;

TEST_F(AdmobBannersTest, WithNoNetworkEveryFailureAsksTheNextSlotAtOnceRoundAndRound) {
    SetOnline(false);
    AdmobManagerComponent& m = StartManager();
    // Whatever starting the manager has already requested lies before this index and stays out of
    // the comparison.
    size_t from = Net().Requests().size();
    m.RequestBanner();
    double failure = AdTimings().failedLoad;
    std::vector<std::string> expected = {Unit(F::Banner, 0)};
    // The first request takes slot 0, so the failures ask for 1, 2 and then 0 again. Comparing the
    // whole list after each wait also catches an extra request.
    for (int n : {1, 2, 0, 1, 2}) {
        RealSeconds(failure);
        expected.push_back(Unit(F::Banner, n));
        ASSERT_EQ(Requested(F::Banner, from), expected);
    }
    // Six requests were made, but the last has not had its time to fail yet.
    EXPECT_EQ(log_->Count("HandleFailedToReceiveAd event received with message: "), 5);
}

TEST_F(AdmobBannersTest, AFailureOnSlotTwoMakesSlotZeroTheNextAndTheFailedViewStays) {
    AdmobManagerComponent& m = StartManager();
    // Starting at the last slot makes a single failure wrap round to 0. Only the unit of slot 2 is
    // set to fail, so the follow-up request can load.
    AdmobManager::bannerNo = 2;
    Net().SetUnitFailure(Unit(F::Banner, 2), AdErrorCode::NoFill);
    m.RequestBanner();
    std::weak_ptr<BannerView> failed = m.bannerView2;
    RealSeconds(1.0);
    EXPECT_EQ(AdmobManager::bannerNo, 0);
    EXPECT_TRUE(m.bannerView0 && m.bannerView0->IsLoaded());
    EXPECT_EQ(m.bannerView2, failed.lock()) << "the failed view stays in its slot";
    EXPECT_EQ(log_->Count("HandleAdLoaded event received "), 1);
    EXPECT_EQ(Net().VisibleBannerCount(), 1);
}

TEST_F(AdmobBannersTest, TheCustomSizeAndPlaceAreTruncatedToWholeDensityIndependentPixels) {
    struct Case {
        Vector2 size, pos;
        AdSize wanted;
        int x, y;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Truncation goes toward zero: -0.5 becomes 0 and -3.9 becomes -3, where rounding down would
    // give -1 and -4. NaN becomes 0, and huge values stop at 1000000 either way.
    const std::vector<Case> cases = {
        {{320.9f, 50.2f}, {10.7f, 99.99f}, AdSize(320, 50), 10, 99},
        {{-0.5f, 90.0f}, {-3.9f, 0.0f}, AdSize(0, 90), -3, 0},
        {{nan, 1e12f}, {nan, -1e12f}, AdSize(0, 1000000), 0, -1000000},
    };
    for (const Case& c : cases) {
        Fresh();
        AdmobManagerComponent& m = StartManager();
        size_t from = Net().Requests().size();
        m.RequestBanner(c.size, c.pos);
        // Exactly one request must exist before `back()` is read below, or the size compared could
        // belong to another one.
        ASSERT_EQ(Requested(F::Banner, from).size(), 1u);
        EXPECT_EQ(Net().Requests().back().size, c.wanted);
        ASSERT_TRUE(m.bannerView0);
        EXPECT_TRUE(m.bannerView0->HasCustomPosition());
        EXPECT_EQ(m.bannerView0->X(), c.x);
        EXPECT_EQ(m.bannerView0->Y(), c.y);
    }
}

TEST_F(AdmobBannersTest, TheDefaultRequestUsesTheSizeSettingAndTheLargeBannerIsACustomSize) {
    struct Case {
        BannerAdSizes setting;
        AdSize asked;
    };
    const std::vector<Case> cases = {
        {BannerAdSizes::StandardBanner_320x50, AdSize::Banner()},
        {BannerAdSizes::LargeBanner_320x100, AdSize(320, 100)},
        {BannerAdSizes::IABMediumRectangle_300x250, AdSize::MediumRectangle()},
        {BannerAdSizes::IABBanner_468x60, AdSize::IABBanner()},
        {BannerAdSizes::Leaderboard_728x90, AdSize::Leaderboard()},
        {BannerAdSizes::SmartBanner, AdSize::SmartBanner()},
    };
    for (const Case& c : cases) {
        Fresh();
        AdmobManagerComponent& m = StartManager();
        // Both fields are set after the manager has started, so the request has to use their
        // values at the time it is made.
        m.bannerAdsize = c.setting;
        m.bannerAdPosition = AdPosition::TopRight;
        m.RequestBanner();
        EXPECT_EQ(Net().Requests().back().size, c.asked);
        EXPECT_EQ(m.bannerView0->Position(), AdPosition::TopRight);
        EXPECT_FALSE(m.bannerView0->HasCustomPosition());
        RealSeconds(1.0);
        EXPECT_EQ(Net().VisibleBannerCount(), 1);
    }
}

TEST_F(AdmobBannersTest, ShowHideAndDestroyTakeTheFirstViewAndDoNothingWithoutOne) {
    AdmobManagerComponent& m = StartManager();
    // No banner has been requested yet, so these calls must get by without a view, and hiding must
    // not log.
    m.HideBannerAd();
    m.ShowBannerAd();
    m.DestroyBannerAd();
    EXPECT_EQ(log_->Count("Banner Hidden"), 0);
    // The last argument asks for a hidden banner: the hide is logged during the request itself,
    // and the load that follows must not bring it on screen.
    m.RequestBanner(AdSize::Banner(), AdPosition::Bottom, true);
    EXPECT_EQ(log_->Count("Banner Hidden"), 1);
    RealSeconds(1.0);
    EXPECT_EQ(Net().VisibleBannerCount(), 0) << "asked for hidden";
    m.ShowBannerAd();
    EXPECT_EQ(Net().VisibleBannerCount(), 1);
    // The count is a running total, so this means one more line since the check after the request.
    EXPECT_EQ(log_->Count("Banner Hidden"), 2);
    m.DestroyBannerAd();
    Frames(1);
    EXPECT_EQ(Net().VisibleBannerCount(), 0);
    // The slot still points to the destroyed view, so a null test alone cannot tell whether a
    // banner is usable.
    EXPECT_TRUE(m.bannerView0 && m.bannerView0->Destroyed()) << "destroy does not empty the slot";
}

}  // namespace
}  // namespace bv::test
