// The garage: browsing, the lock display, buying and the video unlock, pressed as a player
// presses them.

#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "platform/storage/prefs.h"
#include "platform/ui/animated_text.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/saved_keys.h"

namespace bv::test {
namespace {

// Every test here except the two that call OpenMenu themselves goes through InGarage. The readers
// fetch the widgets afresh on each call, so they give what the garage shows after the latest
// press.
class Garage : public MenuTest {
protected:
    /// The menu open on the garage, with aircraft `index` shown.
    Vehicle_selection& InGarage(int index = 0) {
        // The recording services have to exist before the menu opens, or ads_ would miss what the
        // menu asks for while it starts.
        AddServices();
        OpenMenu();
        PastCover();
        EXPECT_TRUE(Press("Menu_To_Garage"));
        // Counts presses from the aircraft the menu opened on, so `index` is the aircraft's own
        // number only while no other one is saved under kPlayerNo.
        for (int i = 0; i < index; ++i) EXPECT_TRUE(Press("Next"));
        return Vs();
    }
    std::string Price() { return Vs().Price_text->GetText(); }
    std::string Watched() { return Vs().VideosWatched->GetText(); }
    float Fill() { return Vs().VideosFillImg->FillAmount(); }
    bool Buy() { return Shown(Vs().buy_button); }
    bool Select() { return Shown(Vs().car_select_button); }
    bool Video() { return Shown(Vs().VideoAdBtn); }
};

// The garage holds ten aircraft, numbered 0 to 9: one step back from 0 lands on 9, and one step
// forward from 9 lands on 0 again.
TEST_F(Garage, BrowsingWrapsBothWaysAndShowsOneAircraftAtATime) {
    Vehicle_selection& vs = InGarage();
    EXPECT_EQ(ShownCars(), std::vector<int>{0});
    ASSERT_TRUE(Press("Previous"));
    EXPECT_EQ(vs.temp, 9);
    EXPECT_EQ(ShownCars(), std::vector<int>{9});
    EXPECT_EQ(Price(), "22500");
    EXPECT_EQ(vs.car_name->GetText(), "PATROL");
    ASSERT_TRUE(Press("Next"));
    EXPECT_EQ(vs.temp, 0);
    EXPECT_EQ(ShownCars(), std::vector<int>{0});
    EXPECT_EQ(Price(), "Free");
    EXPECT_TRUE(Select());
    EXPECT_FALSE(Buy());
    EXPECT_FALSE(Video());
    // Browsing alone stores nothing.
    EXPECT_EQ(Prefs::GetInt(keys::kPlayerNo, -1), -1);
    // One click for each button pressed: Menu_To_Garage inside InGarage, then Previous and Next.
    EXPECT_EQ(Clicks(), 3);
}

// Aircraft 1 opens at ten videos, so nine is the last count that still shows the offer: 9 / 10
// fills the bar to 0.9.
TEST_F(Garage, NineVideosShowTheProgressAndTheTenthUnlocksAtOnce) {
    Prefs::SetInt(keys::kTotalVideosWatched, 9);
    InGarage(1);
    EXPECT_EQ(Price(), "2500");
    EXPECT_TRUE(Buy());
    EXPECT_FALSE(Select());
    EXPECT_TRUE(Video());
    EXPECT_EQ(Watched(), "9/10");
    EXPECT_EQ(Vs().VideosToWatch->GetText(), "10");
    EXPECT_NEAR(Fill(), 0.9f, 1e-5f);

    // The reward is called directly, without showing an advert. It stores 9 + 1 = 10 and has to
    // refresh the lock display itself, since nothing is pressed before the checks.
    Vs().RewardAfterVideoAd();
    EXPECT_EQ(Prefs::GetInt(keys::kTotalVideosWatched, 0), 10);
    EXPECT_EQ(Price(), "O");
    EXPECT_TRUE(Select());
    EXPECT_FALSE(Buy());
    EXPECT_FALSE(Video());
    // The count alone, as the reward wrote it: the button is gone, so the lock display
    // no longer rewrites it.
    EXPECT_EQ(Watched(), "10");
    EXPECT_EQ(ads_->rewardedRequests, 1);
    EXPECT_EQ(ads_->rewardedInterstitialRequests, 1);
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, -1), -1);  // videos never cost coins
}

// The count is a running total that unlocking does not use up. With 25, aircraft 1 (10 videos) and
// 2 (20) are open, while aircraft 3 needs 30 and shows 25 / 30, about 0.83 of the bar.
TEST_F(Garage, TwentyFiveVideosOpenTheFirstTwoAndCountTowardTheThird) {
    Prefs::SetInt(keys::kTotalVideosWatched, 25);
    InGarage(1);
    EXPECT_EQ(Price(), "O");
    ASSERT_TRUE(Press("Next"));
    EXPECT_EQ(Price(), "O");
    EXPECT_TRUE(Select());
    ASSERT_TRUE(Press("Next"));
    EXPECT_EQ(Price(), "7500");
    EXPECT_EQ(Watched(), "25/30");
    EXPECT_EQ(Vs().VideosToWatch->GetText(), "30");
    EXPECT_NEAR(Fill(), 25.0f / 30.0f, 1e-5f);
}

// The boundary case: 2500 coins against a price of 2500 must pass, leaving 0. Reading with a
// default of -1 proves that the 0 was really stored.
TEST_F(Garage, BuyingWithExactlyThePriceSucceedsAndLeavesNothing) {
    Prefs::SetInt(keys::kCoins, 2500);
    Vehicle_selection& vs = InGarage(1);
    ASSERT_TRUE(Press("Purchase_vehical"));
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, -1), 0);
    EXPECT_EQ(Prefs::GetInt(keys::BuyCarKey(1), 0), 1);
    EXPECT_EQ(vs.Cash_text->GetText(), "0");
    EXPECT_EQ(Price(), "O");
    EXPECT_TRUE(Select());
    EXPECT_FALSE(Buy());
    EXPECT_FALSE(Shown(vs.not_enough_cash));
    // Bought stays bought, whatever else the garage shows meanwhile.
    ASSERT_TRUE(Press("Next"));
    // Going to aircraft 2 and back makes the lock display work out aircraft 1 again, so the
    // purchase has to outlast the press that made it.
    ASSERT_TRUE(Press("Previous"));
    EXPECT_EQ(Price(), "O");
}

// A refused purchase must write nothing: both keys still give the default of -1, which a stored 0
// would not.
TEST_F(Garage, AFreshInstallComparesWithFiftyAndWarnsForOneAndAHalfSecondsEachTime) {
    Vehicle_selection& vs = InGarage(1);
    ASSERT_TRUE(Press("Purchase_vehical"));
    ASSERT_TRUE(Shown(vs.not_enough_cash));
    // The full text is compared because the line is still playing at this point.
    auto* line = vs.not_enough_cash->GetComponent<AnimatedText>();
    EXPECT_EQ(line->FullText(), "You don't have enough cash.");
    EXPECT_TRUE(line->IsPlaying());
    EXPECT_EQ(Prefs::GetInt(keys::kCoins, -1), -1);
    EXPECT_EQ(Prefs::GetInt(keys::BuyCarKey(1), -1), -1);
    EXPECT_EQ(vs.Cash_text->GetText(), "0");
    EXPECT_TRUE(Buy());

    // The first warning alone would end at 1.5 s. The press at 1.0 s moves the end to about 2.5 s,
    // so the line is still there at 2.2 s and gone at 2.6 s.
    RunSeconds(1.0);
    ASSERT_TRUE(Press("Purchase_vehical"));  // the second warning restarts the time
    RunSeconds(1.2);
    EXPECT_TRUE(Shown(vs.not_enough_cash));
    RunSeconds(0.4);
    EXPECT_FALSE(Shown(vs.not_enough_cash));
}

// Aircraft 3 needs 30 videos, so 12 watched should read "12/30", but the first lock display runs
// before the garage is open and leaves the text alone. Shown is true for the button even then, so
// it does not tell whether the panels around it are open.
TEST_F(Garage, TheProgressTextsFollowOnlyWhileTheVideoButtonIsOnScreen) {
    // The lock display at start runs under the main menu, where the garage is hidden.
    Prefs::SetInt(keys::kPlayerNo, 3);
    Prefs::SetInt(keys::kTotalVideosWatched, 12);
    AddServices();
    Vehicle_selection& vs = OpenMenu();
    EXPECT_TRUE(Shown(vs.VideoAdBtn));
    EXPECT_NE(vs.VideosWatched->GetText(), "12/30");
    PastCover();
    ASSERT_TRUE(Press("Menu_To_Garage"));
    // Stepping away and back runs the lock display for aircraft 3 again, this time with the garage
    // open.
    ASSERT_TRUE(Press("Next"));
    ASSERT_TRUE(Press("Previous"));
    EXPECT_EQ(vs.VideosWatched->GetText(), "12/30");
}

// Showing the video pays nothing by itself: the count is 1 only after the single
// RewardAfterVideoAd call, out of the 20 that aircraft 2 needs.
TEST_F(Garage, TheVideoOfferAsksTheAdManagerAndAWatchedVideoPaysOnce) {
    InGarage(2);
    ASSERT_TRUE(Press("VideoAdStatus true"));
    EXPECT_TRUE(Shown(Vs().VideoAdPanel));
    ASSERT_TRUE(Press("WatchRewardVideoAD"));
    EXPECT_EQ(ads_->rewardedShows, 1);
    EXPECT_FALSE(Shown(Vs().VideoAdPanel));
    Vs().RewardAfterVideoAd();
    EXPECT_EQ(Prefs::GetInt(keys::kTotalVideosWatched, 0), 1);
    EXPECT_EQ(Watched(), "1/20");
    ASSERT_TRUE(Press("VideoAdStatus true"));
    ASSERT_TRUE(Press("VideoAdStatus false"));
    EXPECT_FALSE(Shown(Vs().VideoAdPanel));
}

TEST_F(Garage, LeavingAndComingBackKeepsTheAircraftAndAsksForAnAdvert) {
    Vehicle_selection& vs = InGarage(4);
    // The operation alone hides the aircraft and the garage, and shows nothing.
    vs.Back_garage_to_menu();
    EXPECT_TRUE(ShownCars().empty());
    EXPECT_FALSE(Shown(vs.MainMenuPanel));
    vs.Menu_To_Garage();
    // The back button brings the main menu back over the chosen aircraft, as the menu
    // opened.
    ASSERT_TRUE(Press("Back_garage_to_menu"));
    EXPECT_EQ(ShownCars(), std::vector<int>{4});
    EXPECT_FALSE(Shown(vs.VehicleSelectionPanel));
    EXPECT_TRUE(Shown(vs.MainMenuPanel));
    EXPECT_FALSE(vs.CameraMovement);
    // The total for the whole test so far, in which the garage was entered twice and left twice.
    EXPECT_EQ(ads_->shows, 2);
    ASSERT_TRUE(Press("Menu_To_Garage"));
    EXPECT_EQ(ShownCars(), std::vector<int>{4});
    EXPECT_TRUE(vs.CameraMovement);
}

// Valid numbers end at 9, so a saved 12 must be caught before it is used as an index into the
// garage's list.
TEST_F(Garage, ASavedAircraftOutsideTheGarageShowsTheFreeOne) {
    Prefs::SetInt(keys::kPlayerNo, 12);
    Vehicle_selection& vs = OpenMenu();
    EXPECT_EQ(vs.temp, 0);
    EXPECT_EQ(ShownCars(), std::vector<int>{0});
    EXPECT_TRUE(log_->Has("aircraft number 12 is not in the garage; showing aircraft 0"));
}

}  // namespace
}  // namespace bv::test
