/*
 * Checks which banners are chosen from a parsed feed, for the main list and for the backscreen
 * list. MainFeed and BackscreenFeed build feeds through the real parser, so its order and screen
 * rules apply to the test data too. A selection either ends as Chosen or asks for a re-run under
 * looser rules, and the caller must then call it again. The main selection gets its flags back on
 * that second call, while the backscreen one is told by a plain argument. Rotation positions are
 * kept in Prefs, so they carry over from one selection to the next until the engine is restarted.
 */
#include "crosspromo/banner_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "crosspromo/promo_fixture.h"
#include "platform/storage/prefs.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

using test::FeedJson;
using test::FeedSlot;

constexpr const char* kAddress = "https://promo.example/ad/1.json";

std::string Link(const std::string& game) { return "market://details?id=com.vornalis." + game; }

/// A main feed in feed order: the screens given highest first, each screen's slots in the
/// order the selection meets them (the feed lists them the other way round).
BannerFeed MainFeed(const std::vector<std::vector<std::string>>& screensHighFirst) {
    std::vector<FeedSlot> slots;
    // Numbers count down to 1 because the parser wants screens to rise from 1 when read from the
    // last slot. The number must stay a single digit, since the parser takes only the first one.
    int screen = static_cast<int>(screensHighFirst.size());
    for (const auto& games : screensHighFirst) {
        // Written backwards so that the parser's own reversal restores the given order. {{"b1",
        // "b2"}, {"a1", "a2"}} is fed as 2b, 2a, 1b, 1a and parsed as a1, a2, b1, b2.
        for (size_t i = games.size(); i-- > 0;) {
            slots.push_back({std::to_string(screen) + char('a' + i), Link(games[i]),
                             "https://promo.example/" + games[i] + ".png"});
        }
        --screen;
    }
    std::string error;
    auto feed = ParseBannerFeed(FeedJson(slots), kAddress, FeedList::Main, error);
    EXPECT_TRUE(feed) << error;
    // A refused feed has already been recorded as a failure; an empty one lets the test go on
    // without reading a missing value.
    return feed.value_or(BannerFeed{});
}

BannerFeed BackscreenFeed(const std::vector<std::string>& links) {
    std::vector<FeedSlot> slots;
    for (size_t i = 0; i < links.size(); ++i) {
        // All slots are on screen 1, and each picture is named after its link's position, so a
        // test can tell which slot a chosen picture came from.
        slots.push_back({"1" + std::to_string(i), links[i],
                         "https://promo.example/" + std::to_string(i) + ".png"});
    }
    std::string error;
    auto feed = ParseBannerFeed(FeedJson(slots), kAddress, FeedList::Backscreen, error);
    EXPECT_TRUE(feed) << error;
    return feed.value_or(BannerFeed{});
}

class SelectionTest : public test::EngineTest {
protected:
    SelectionRules Rules() {
        SelectionRules rules;
        rules.bundleId = "com.Vornalis.Brisvalley";
        // A pointer to the fixture's own list, so a test may change installed_ before or after it
        // asks for the rules.
        rules.installed = &installed_;
        return rules;
    }
    /// Runs the main selection as the fetch does, re-runs included; the chosen links.
    std::vector<std::string> SelectMain(const BannerFeed& feed, const SelectionRules& rules) {
        // Declared outside the loop so that each pass is handed what the one before left in them.
        std::vector<bool> flags;
        std::vector<std::string> urls, images;
        // The limit turns a selection that keeps asking for re-runs into a failed test instead of
        // an endless loop.
        for (int pass = 0; pass < 3; ++pass) {
            if (SelectMainBanners(feed, rules, flags, urls, images) == SelectionEnd::Chosen) {
                EXPECT_EQ(urls.size(), images.size());
                return urls;
            }
        }
        ADD_FAILURE() << "the selection did not settle";
        return urls;
    }
    std::vector<std::string> installed_;
};

TEST_F(SelectionTest, RotationMovesOnlyWhereItsSwitchIsOn) {
    struct Case {
        const char* what;
        std::vector<std::string> games;  // screen 1's eligible slots, in processing order
        int screen;                      // which screen of the feed they are on
        bool switchOn;
        int saved;                // -1: nothing saved
        std::vector<int> shown;   // positions over successive selections
        std::vector<int> stored;  // "IAS_ADSlot_" afterwards (-1: absent)
    };
    // Each selection shows the position after the saved one and saves what it showed: with three
    // slots and nothing saved that is 1, 2, 0, 1. With the switch off nothing is saved, so
    // position 1 comes up every time. A saved 7, -5 or 2147483647 is out of range and leads back
    // to 0; adding one to the last would overflow an int.
    const Case cases[] = {
        {"three slots, switch on", {"a", "b", "c"}, 1, true, -1, {1, 2, 0, 1}, {1, 2, 0, 1}},
        {"three slots, switch off", {"a", "b", "c"}, 1, false, -1, {1, 1, 1}, {-1, -1, -1}},
        {"one slot, switch on", {"a"}, 1, true, -1, {0, 0}, {0, 0}},
        {"saved beyond the count", {"a", "b", "c"}, 1, true, 7, {0, 1}, {0, 1}},
        {"saved value damaged", {"a", "b", "c"}, 1, true, -5, {0, 1}, {0, 1}},
        {"saved at the largest number", {"a", "b"}, 1, true, 2147483647, {0, 1}, {0, 1}},
        {"screen 6 is never saved", {"a", "b", "c"}, 6, true, -1, {1, 1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartEngine(EngineConfig{});  // settings from scratch, in memory
        // Screens below the one tested get one slot each.
        std::vector<std::vector<std::string>> screens;
        screens.push_back(c.games);
        // These fillers are needed because the parser refuses a feed whose screens do not start at
        // 1 or leave a gap.
        for (int s = c.screen - 1; s >= 1; --s) screens.push_back({"other" + std::to_string(s)});
        const BannerFeed feed = MainFeed(screens);
        const std::string key = keys::IasAdSlotKey(c.screen);
        if (c.saved != -1) Prefs::SetInt(key, c.saved);
        SelectionRules rules = Rules();
        // The switch is set for every screen, so the screen 6 row shows that its position goes
        // unsaved even with the switch on.
        rules.saveRotation.fill(c.switchOn);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            const std::vector<std::string> urls = SelectMain(feed, rules);
            ASSERT_EQ(urls.size(), static_cast<size_t>(c.screen));
            // The chosen links are in screen order, and the tested screen is the highest, so its
            // banner is the last.
            EXPECT_EQ(urls.back(), Link(c.games[static_cast<size_t>(c.shown[i])]))
                << "selection " << i;
            // The default of -1 tells an absent key from a saved 0, which the one-slot row does
            // store.
            EXPECT_EQ(Prefs::GetInt(key, -1), c.stored[i]) << "selection " << i;
        }
    }
}

TEST_F(SelectionTest, AnAllInstalledScreenIsChosenAmongItsInstalledGames) {
    installed_ = {"com.vornalis.b1", "com.vornalis.b2", "com.vornalis.a1"};
    // Screen 1: a1 (installed) and a2; screen 2: only installed games.
    const BannerFeed feed = MainFeed({{"b1", "b2"}, {"a1", "a2"}});
    std::vector<bool> flags;
    std::vector<std::string> urls, images;
    // Both games of screen 2 are installed, so the first pass chooses nothing and asks to be
    // called again. The second call must get the same flags, or it would start over as another
    // first pass.
    EXPECT_EQ(SelectMainBanners(feed, Rules(), flags, urls, images), SelectionEnd::Rerun);
    EXPECT_EQ(log_->Count("All games in slot installed (Main) Screen ID: 2"), 1);
    EXPECT_TRUE(urls.empty());
    ASSERT_EQ(SelectMainBanners(feed, Rules(), flags, urls, images), SelectionEnd::Chosen);
    // Screen 1 still leaves a1 out: its one eligible slot is a2. Screen 2 shows position 1
    // of its installed games.
    EXPECT_EQ(urls, (std::vector<std::string>{Link("a2"), Link("b2")}));
    // Still one message after two passes: the second does not report the screen again.
    EXPECT_EQ(log_->CountContaining("All games in slot installed"), 1);
}

TEST_F(SelectionTest, AScreenOfOnlyThisGameGoesWithoutABannerAndTheListCompletes) {
    // Screen 2 only advertises this game; screen 3 is fine.
    const BannerFeed feed = MainFeed({{"c1"}, {"x"}, {"a1"}});
    // The link is swapped after parsing because MainFeed can only build links with its own prefix.
    BannerFeed own = feed;
    for (BannerSlot& slot : own.slots) {
        if (slot.screen == 2) slot.adurl = "market://details?id=com.Vornalis.Brisvalley";
    }
    const std::vector<std::string> urls = SelectMain(own, Rules());
    // The empty text holds screen 2's place, so a banner's index still matches its screen.
    EXPECT_EQ(urls, (std::vector<std::string>{Link("a1"), "", Link("c1")}));
    EXPECT_EQ(log_->Count("Screen 2 of the cross-promotion feed only advertises this game: it "
                          "shows no banner"),
              1);
}

TEST_F(SelectionTest, BackscreenTakesEachGameOnceAndLetsInstalledOnesInWhenShort) {
    struct Case {
        const char* what;
        std::vector<std::string> links;
        std::vector<std::string> installed;
        bool firstPassEnough;
        std::vector<std::string> chosen;  // in any order
    };
    const std::string a = Link("a"), b = Link("b"), c = Link("c"), d = Link("d");
    // The first pass leaves installed games out and is content with three banners; two free ones
    // are too few, so the second lets c and d in. Repeats are judged more loosely than by equal
    // keys: in the last row the keys are "com.vornalis.a" and "com.vornalis.a&ref", yet the second
    // link is dropped. In the row with the link ending in '=' the key is empty, and both later
    // slots count as repeats of it.
    const Case cases[] = {
        {"two free plus two installed",
         {a, b, c, d},
         {"com.vornalis.c", "com.vornalis.d"},
         false,
         {a, b, c, d}},
        {"the same link twice", {a, a, b, c}, {}, true, {a, b, c}},
        {"a link ending in '=' hides every later slot",
         {"https://store.example/?id=", a, b},
         {},
         false,
         {"https://store.example/?id="}},
        {"a link without '=' is compared whole",
         {"https://promo.example/racer", "https://promo.example/racer", a, b},
         {},
         true,
         {"https://promo.example/racer", a, b}},
        {"the text between the first two '='",
         {"https://s.example/?id=com.vornalis.a=x", Link("a") + "&ref=2", b, c},
         {},
         true,
         {"https://s.example/?id=com.vornalis.a=x", b, c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        installed_ = k.installed;
        const BannerFeed feed = BackscreenFeed(k.links);
        std::vector<std::string> urls, images;
        SelectionEnd end =
            SelectBackscreenBanners(feed, Rules(), false, engine_->Random(), urls, images);
        EXPECT_EQ(end == SelectionEnd::Chosen, k.firstPassEnough);
        if (end == SelectionEnd::Rerun) {
            end = SelectBackscreenBanners(feed, Rules(), true, engine_->Random(), urls, images);
        }
        // The second pass settles for what there is, even a single banner in the row where later
        // slots are hidden.
        EXPECT_EQ(end, SelectionEnd::Chosen);
        // The selection shuffles its result, so both sides are sorted before they are compared.
        std::vector<std::string> sorted = urls, expected = k.chosen;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
        ASSERT_EQ(images.size(), urls.size());
        // The two lists are shuffled together.
        for (size_t i = 0; i < urls.size(); ++i) {
            // find gives the first match, so for a link listed twice the picture must be that of
            // its first slot: {a, a, b, c} expects 0.png for a.
            const size_t at = static_cast<size_t>(
                std::find(k.links.begin(), k.links.end(), urls[i]) - k.links.begin());
            EXPECT_EQ(images[i], "https://promo.example/" + std::to_string(at) + ".png");
        }
    }
    // Each slot's screen goes to the log as a bare number.
    EXPECT_GT(log_->Count("1"), 0);
}

TEST_F(SelectionTest, BackscreenShuffleReachesEveryOrder) {
    const BannerFeed feed = BackscreenFeed({Link("a"), Link("b"), Link("c")});
    std::set<std::vector<std::string>> orders;
    // Three links have 3! = 6 orders. If each is equally likely, the chance that 200 shuffles miss
    // one is about 6 * (5/6)^200, far below one in a million million. The engine's generator is
    // shared by the runs and not reseeded between them.
    for (int i = 0; i < 200; ++i) {
        std::vector<std::string> urls, images;
        SelectBackscreenBanners(feed, Rules(), false, engine_->Random(), urls, images);
        orders.insert(urls);
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(BackscreenDedupeKey, IsTheTextBetweenTheFirstTwoEqualsSigns) {
    // With a single '=' the key runs to the end of the link, and with none it is the whole link.
    // Anything from the second '=' on is ignored, so "x?id=com.a=b=c" also gives "com.a".
    EXPECT_EQ(BackscreenDedupeKey("market://details?id=com.a"), "com.a");
    EXPECT_EQ(BackscreenDedupeKey("x?id=com.a=b=c"), "com.a");
    EXPECT_EQ(BackscreenDedupeKey("x?id="), "");
    EXPECT_EQ(BackscreenDedupeKey("https://promo.example/a"), "https://promo.example/a");
}

}  // namespace
}  // namespace bv
