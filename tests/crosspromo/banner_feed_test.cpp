/*
 * Checks how the text of a banner feed becomes a list of slots, or is refused with a reason.
 * ParseBannerFeed reads the same format under two sets of rules: the main list is turned round and
 * must have its screens in order, while the backscreen list stays as the feed gives it. The tests
 * build most feeds with FeedJson and compare the order of the slot ids, the screen numbers and the
 * exact error text. The last test covers pictures whose address depends on where the feed itself
 * was read from.
 */
#include "crosspromo/banner_feed.h"

#include <gtest/gtest.h>

#include "crosspromo/promo_fixture.h"

namespace bv {
namespace {

using test::FeedJson;
using test::FeedSlot;

constexpr const char* kFeedAddress = "https://promo.example/ad/1.json";

std::vector<std::string> SlotIds(const BannerFeed& feed) {
    std::vector<std::string> ids;
    for (const BannerSlot& s : feed.slots) ids.push_back(s.slotid);
    return ids;
}

TEST(BannerFeed, MainDropsNullSlotsAndKeepsTheRestFromTheLastUp) {
    std::string error;
    // The feed runs 21, null, 12, 11, and reading it from the end without the null gives 11, 12,
    // 21. The first digit of a slotid is its screen, so these three slots make two screens.
    auto feed = ParseBannerFeed(FeedJson({{"21", "b", "b.png"},
                                          {"null", "", ""},
                                          {"12", "a2", "a2.png"},
                                          {"11", "a1", "a1.png"}}),
                                kFeedAddress, FeedList::Main, error);
    ASSERT_TRUE(feed) << error;
    EXPECT_EQ(SlotIds(*feed), (std::vector<std::string>{"11", "12", "21"}));
    EXPECT_EQ(feed->screens, 2);
    EXPECT_EQ(feed->slots[0].screen, 1);
    EXPECT_EQ(feed->slots[2].screen, 2);
    // Only a feed read from a file has a local folder; this one came over https.
    EXPECT_TRUE(feed->localFolder.empty());
}

TEST(BannerFeed, BackscreenKeepsFeedOrderAndRefusesANullSlot) {
    std::string error;
    auto feed = ParseBannerFeed(FeedJson({{"11", "a", "a.png"}, {"21", "b", "b.png"}}),
                                kFeedAddress, FeedList::Backscreen, error);
    ASSERT_TRUE(feed) << error;
    EXPECT_EQ(SlotIds(*feed), (std::vector<std::string>{"11", "21"}));

    EXPECT_FALSE(ParseBannerFeed(FeedJson({{"11", "a", "a.png"}, {"null", "", ""}}), kFeedAddress,
                                 FeedList::Backscreen, error));
    // Slots are counted from 1 in messages, so the second entry is slot 2. One bad slot refuses
    // the whole backscreen feed.
    EXPECT_EQ(error, "slot 2 is not an object");
}

TEST(BannerFeed, ScreensMustRunFromOneUpwardsReadFromTheLastSlot) {
    struct Case {
        std::vector<FeedSlot> slots;
        bool accepted;
    };
    // Read from the last slot up, the screen number must start at 1 and may then only stay or rise
    // by one. The rows read 1 2, then 2 1, then 1 3, then 1 2 1, then 2 alone, and only the first
    // of these passes.
    const Case cases[] = {
        // Feed order 2 then 1: kept as 1 then 2.
        {{{"21", "b", "b"}, {"11", "a", "a"}}, true},
        // Feed order 1 then 2: read from the last slot up, screen 2 comes first.
        {{{"11", "a", "a"}, {"21", "b", "b"}}, false},
        // A gap: no screen 2.
        {{{"31", "c", "c"}, {"11", "a", "a"}}, false},
        // Screen 1 in two runs.
        {{{"11", "a", "a"}, {"21", "b", "b"}, {"12", "a", "a"}}, false},
        // Not starting at 1.
        {{{"21", "b", "b"}}, false},
        // An empty feed is no screens at all.
        {{}, true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto feed = ParseBannerFeed(FeedJson(c.slots), kFeedAddress, FeedList::Main, error);
        EXPECT_EQ(feed.has_value(), c.accepted) << FeedJson(c.slots) << " " << error;
        // The backscreen list has no order to keep.
        EXPECT_TRUE(ParseBannerFeed(FeedJson(c.slots), kFeedAddress, FeedList::Backscreen, error));
    }
}

TEST(BannerFeed, RefusesWhatTheSelectionCouldNotRead) {
    struct Case {
        const char* text;
        const char* why;
    };
    // A slot without its texts is refused, and so is one whose id has the wrong type, such as the
    // number 11. The id's first character must be a digit from 1 to 9, so "01" fails on its zero.
    // The number 1 in place of a slot is refused even in the main list, which drops a null one.
    const Case cases[] = {
        {"", "not a JSON document"},
        {"{\"slots\": [", "not a JSON document"},
        {"[]", "no \"slots\" array"},
        {"{\"slot\": []}", "no \"slots\" array"},
        {"{\"slots\": {}}", "no \"slots\" array"},
        {R"({"slots":[{"adurl":"a","imgurl":"b"}]})", "slot 1 has no text \"slotid\""},
        {R"({"slots":[{"slotid":"11","imgurl":"b"}]})", "slot 1 has no text \"adurl\""},
        {R"({"slots":[{"slotid":"11","adurl":"a"}]})", "slot 1 has no text \"imgurl\""},
        {R"({"slots":[{"slotid":11,"adurl":"a","imgurl":"b"}]})", "slot 1 has no text \"slotid\""},
        {R"({"slots":[{"slotid":"1","adurl":"a","imgurl":"b"}]})",
         "slot 1: its slotid names no screen 1 to 9"},
        {R"({"slots":[{"slotid":"01","adurl":"a","imgurl":"b"}]})",
         "slot 1: its slotid names no screen 1 to 9"},
        {R"({"slots":[{"slotid":"x1","adurl":"a","imgurl":"b"}]})",
         "slot 1: its slotid names no screen 1 to 9"},
        {R"({"slots":[1]})", "slot 1 is not an object"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseBannerFeed(c.text, kFeedAddress, FeedList::Main, error)) << c.text;
        EXPECT_EQ(error, c.why) << c.text;
    }
}

TEST(BannerFeed, PicturesWithoutASchemeAreReadBesideTheFeed) {
    std::string error;
    auto feed = ParseBannerFeed(FeedJson({{"13", "a", "banners/a.png?4"},
                                          {"12", "a", "/img/b.png"},
                                          {"11", "a", "https://cdn.example/c.png"}}),
                                "file:///games/promo/ad/1.json", FeedList::Main, error);
    ASSERT_TRUE(feed) << error;
    EXPECT_EQ(feed->localFolder, "/games/promo/ad");
    // The main list is turned round, so the first slot here is the last one given above. A full
    // address is kept as it is.
    EXPECT_EQ(feed->slots[0].imgurl, "https://cdn.example/c.png");
    // A leading slash means a path from the root, so the feed's folder is not put before it; the
    // relative path below is joined to that folder and keeps its "?4" version.
    EXPECT_EQ(feed->slots[1].imgurl, "file:///img/b.png");
    EXPECT_EQ(feed->slots[2].imgurl, "file:///games/promo/ad/banners/a.png?4");
}

}  // namespace
}  // namespace bv
