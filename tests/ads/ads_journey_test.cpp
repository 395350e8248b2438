// The adverts played as a player plays them, through the game's own scenes: a scripted
// journey from a fresh install to an aircraft unlocked by videos.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_fixture.h"
#include "platform/analytics/analytics_service.h"
#include "platform/consent/consent_platform.h"
#include "platform/storage/prefs.h"
#include "scenes/build_list.h"
#include "state/saved_keys.h"
#include "tools/journey_runner.h"

namespace bv::test {
namespace {

using AdsJourneyTest = AdsTest;

// Fresh install: the consent panel confirmed and the form answered, then the garage, where
// ten rewarded videos watched to their end through the advert's own screen (each closed by
// its control) unlock aircraft 1, which can then be selected.
TEST_F(AdsJourneyTest, TenRewardedVideosWatchedThroughTheirScreensUnlockAircraftOne) {
    std::string error;
    auto journey = tools::LoadJourney(
        BV_SOURCE_DIR "/tests/ads/journeys/ten_videos_unlock_aircraft_1.txt", false, error);
    ASSERT_TRUE(journey) << error;
    engine_->SetBuildList(scenes::BuildList());
    std::vector<std::string> printed;
    tools::JourneyRunner& runner = tools::AttachJourney(
        *engine_, std::move(*journey), [&](const std::string& line) { printed.push_back(line); });
    engine_->LoadScene(0);
    ASSERT_EQ(tools::PlayJourney(*engine_, runner), tools::JourneyExit::Played) << runner.Failure();
    EXPECT_EQ(Prefs::GetInt(keys::kTotalVideosWatched, 0), 10);
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, 0), 0) << "no coins were spent";
    EXPECT_EQ(ConsentPlatform::Current().Choices(), (ConsentChoices{true, true}));
    // Each video was shown once: ten openings, ten closes, one reward each.
    EXPECT_EQ(log_->Count("HandleRewardedAdOpening event received"), 10);
    EXPECT_EQ(log_->Count("HandleRewardedAdClosed event received"), 10);
    EXPECT_EQ(log_->Count("Reward"), 10);
    EXPECT_THAT(printed, testing::Contains(testing::HasSubstr("key \"TotalVideosWatched\" = 10")));
}

}  // namespace
}  // namespace bv::test
