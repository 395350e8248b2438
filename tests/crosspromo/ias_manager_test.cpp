// The manager's feed cycle against a real HTTP server: each list fetched once, resets that
// reuse it, feeds refused whole, feeds that never come.
#include <gtest/gtest.h>

#include <fstream>

#include "crosspromo/promo_fixture.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/texture.h"
#include "platform/time/time.h"
#include "platform/web/web_address.h"
#include "platform/web/web_request_system.h"

namespace bv {
namespace {

using namespace std::chrono_literals;
using test::FeedSlot;
using test::HttpReply;
using test::StoreLink;

// Drives the manager through its feed cycle: fetch, judge, choose games, load pictures, reset.
// Tests put a feed on the test server, make a manager and run frames until its lists are ready,
// then read its link and texture lists, the server's hit counts and the log. The main and
// backscreen lists fetch and judge the document separately, so one may fail while the other
// completes, and a shared feed address costs two hits. Where a list is expected to fail, waiting
// for both would not end, so those tests wait for the request queue to empty and run a few more
// frames before checking.
const Color kA1 = Color::Rgb8(200, 0, 0), kA2 = Color::Rgb8(0, 200, 0),
            kB1 = Color::Rgb8(0, 0, 200), kB2 = Color::Rgb8(200, 200, 0),
            kC = Color::Rgb8(0, 200, 200);

class IasManagerTest : public test::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        // The first element spells out std::pair and so fixes the list's type, a const char* with
        // a Color; the bare braces after it convert to that type and could not be deduced alone.
        for (auto [name, color] :
             {std::pair{"a1", kA1}, {"a2", kA2}, {"b1", kB1}, {"b2", kB2}, {"c", kC}}) {
            image_[name] = ServeBanner(std::string("/img/") + name + ".png", color);
        }
    }
    /// Three screens, the highest first: screen 1 has a1 and a2, screen 2 b1 and b2,
    /// screen 3 only c.
    std::vector<FeedSlot> Slots() {
        // In an id the first digit is the screen and the second the slot within it: 12 is screen
        // 1, slot 2. Looking up with [] would add an empty address for a misspelled name, and is
        // why this method is not const.
        return {{"31", Game("c"), image_["c"]},
                {"22", Game("b2"), image_["b2"]},
                {"21", Game("b1"), image_["b1"]},
                {"12", Game("a2"), image_["a2"]},
                {"11", Game("a1"), image_["a1"]}};
    }
    static std::string Game(const std::string& name) { return StoreLink("com.vornalis." + name); }
    std::string ServeFeed(const std::vector<FeedSlot>& slots) {
        return Serve("/ad/1.json", test::FeedJson(slots));
    }
    // Counts the requests of both lists, and keeps counting across engine restarts within a test.
    int FeedHits() const { return server_.Hits("/ad/1.json"); }
    // Looked up at each call because RestartEngine replaces the engine; do not hold the reference
    // across a restart.
    WebRequestQueue& Queue() { return engine_->GetSystem<WebRequestSystem>()->Queue(); }

    std::map<std::string, std::string> image_;
};

TEST_F(IasManagerTest, FetchesEachListOnceAndResetsReuseTheDocument) {
    IAS_ManagerComponent* ias =
        MakeManager(ServeFeed(Slots()), [](IAS_ManagerComponent& m) { m.isAd1 = true; });
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(FeedHits(), 2);  // once for each list
    // One game per screen in screen order, although the feed lists screen 3 first.
    EXPECT_EQ(ias->Main_BannerURLs, (std::vector<std::string>{Game("a2"), Game("b2"), Game("c")}));
    ASSERT_EQ(ias->Main_BannerTextures.size(), 3u);
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[1]), kB2);
    // The links cover all five games, while pictures are loaded for the three banners shown.
    EXPECT_EQ(ias->Backscreen_BannerURLs.size(), 5u);
    EXPECT_EQ(ias->Backscreen_BannerTextures.size(), 3u);
    // Both lists may fetch one picture side by side the first time; never again after.
    std::map<std::string, int> hits;
    for (const char* name : {"a1", "a2", "b1", "b2", "c"}) {
        hits[name] = server_.Hits(std::string("/img/") + name + ".png");
    }

    // Three resets, an odd number, leave screen 1 on the other game than it began with; after two
    // it would be back at a2 and look as if nothing had changed.
    for (int i = 0; i < 3; ++i) {
        ias->ResetMainBanners();
        ias->ResetBackscreenBanners();
        // The reset clears readiness at once, so the wait below cannot be satisfied by the
        // previous completion.
        EXPECT_FALSE(ias->Main_IASReady());
        ASSERT_TRUE(RunUntilReady(*ias));
    }
    EXPECT_EQ(FeedHits(), 2);
    // Screen 1's switch is on: a2, then a1, a2, a1.
    EXPECT_EQ(ias->Main_BannerURLs[0], Game("a1"));
    EXPECT_EQ(FirstPixel(ias->Main_BannerTextures[0]), kA1);
    for (const auto& [name, before] : hits) {
        EXPECT_EQ(server_.Hits("/img/" + name + ".png"), before) << name;
    }
}

TEST_F(IasManagerTest, AResetWithEveryPictureInMemoryCompletesInTheFrameOfIt) {
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(Slots()));
    ASSERT_TRUE(RunUntilReady(*ias));
    auto& keys = engine_->GetOrAddSystem<InputSystem>().AddSource<ScriptedInput>();
    keys.Tap(KeyCode::G);
    // Read before the frame, so a completion stamped with the new frame's time must be greater.
    const float before = ias->MainLastUpdated();
    Frames(1);  // the G key resets the main banners in this frame's step 5
    EXPECT_TRUE(ias->Main_IASReady());
    EXPECT_GT(ias->MainLastUpdated(), before);
    EXPECT_FLOAT_EQ(ias->MainLastUpdated(), static_cast<float>(Time::GameTime()));
    // With the list ready in that same frame, an empty queue confirms that no download was left
    // running.
    EXPECT_EQ(Queue().Pending(), 0u);
}

TEST_F(IasManagerTest, AResetWhileTheListIsFetchedIsIgnored) {
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(Slots()));
    Frames(1);  // the fetch waits for the feed
    // Arrives before the list has its document. A reset that started a second pass could show up
    // as extra feed hits or doubled lists.
    ias->ResetMainBanners();
    ias->ResetBackscreenBanners();
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(FeedHits(), 2);
    EXPECT_EQ(ias->Main_BannerURLs.size(), 3u);
    EXPECT_EQ(ias->Backscreen_BannerTextures.size(), 3u);
}

TEST_F(IasManagerTest, NullSlotsLeaveTheMainListAndFailTheBackscreenList) {
    std::vector<FeedSlot> slots = Slots();
    // The feed becomes c, null, b2, b1, a2, a1, null. The refusal counts slots from 1, so it names
    // the first null as slot 2, and the single message shows that the last one is not reported
    // too.
    slots.insert(slots.begin() + 1, {"null", "", ""});
    slots.push_back({"null", "", ""});
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(slots));
    // Waits for the main list alone, as the backscreen list will not become ready; the empty queue
    // means its download has ended as well.
    ASSERT_TRUE(RunUntil([&] { return ias->Main_IASReady() && Queue().Pending() == 0; }));
    Frames(3);
    EXPECT_EQ(ias->Main_BannerURLs.size(), 3u);
    EXPECT_FALSE(ias->Backscreen_IASReady());
    EXPECT_EQ(
        log_->Count("Cross-promotion feed refused (backscreen list): slot 2 is not an object"), 1);
}

TEST_F(IasManagerTest, TheMainFeedListsItsHighestScreenFirst) {
    // Screen 2's slots after screen 1's, in feed order: refused.
    IAS_ManagerComponent* ias = MakeManager(
        ServeFeed({{"11", Game("a1"), image_["a1"]}, {"21", Game("b1"), image_["b1"]}}));
    // The backscreen list accepts this order, so its readiness shows that the document arrived and
    // was usable.
    ASSERT_TRUE(RunUntil([&] { return ias->Backscreen_IASReady() && Queue().Pending() == 0; }));
    Frames(3);
    EXPECT_FALSE(ias->Main_IASReady());
    // Reading from the last slot up, the main list meets 21 first. It has seen no screen yet,
    // which counts as 0, and expects screen 1 next, so 2 is refused.
    EXPECT_EQ(log_->CountContaining("Cross-promotion feed refused"), 1);
    EXPECT_TRUE(
        log_->Has("Cross-promotion feed refused (main list): screen 2 follows screen 0 "
                  "(read from the last slot up)"));

    // The same slots screen 2 first: screen 1, then screen 2.
    RestartEngine(DefaultConfig());
    // Serves the new document at the same address; the restarted engine's manager fetches it
    // afresh. Read upwards it gives screen 1, then 2.
    ias = MakeManager(
        ServeFeed({{"21", Game("b1"), image_["b1"]}, {"11", Game("a1"), image_["a1"]}}));
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(ias->Main_BannerURLs, (std::vector<std::string>{Game("a1"), Game("b1")}));
}

TEST_F(IasManagerTest, AFeedThatCannotBeHadLeavesBothListsNotReady) {
    struct Case {
        const char* what;
        HttpReply reply;
    };
    // Covers an error status, a transfer that does not finish, a body over the size limit (2 << 20
    // is 2,097,152 blanks before the braces) and one that arrives whole but cannot be parsed.
    const Case cases[] = {
        {"not found", HttpReply::Status(404, "Not Found")},
        {"server error", HttpReply::Status(500, "Internal Server Error")},
        {"stalls after a few bytes", HttpReply::Body(test::FeedJson(Slots())).StallAfter(12)},
        {"says nothing", HttpReply::Body("").Silent()},
        {"larger than a feed may be", HttpReply::Body(std::string(2 << 20, ' ') + "{}")},
        {"not JSON", HttpReply::Body("<html>Sign in to this network</html>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartEngine(DefaultConfig());
        // Drops the lines of the previous round, so that the refusal count below belongs to this
        // reply.
        log_->Clear();
        server_.Route("/ad/1.json", c.reply);
        // Hits add up over the rounds, so the wait needs this round's starting point.
        const int hitsBefore = FeedHits();
        IAS_ManagerComponent* ias = MakeManager(server_.Url("/ad/1.json"));
        // Both conditions are needed: the queue is also empty before the lists have sent anything,
        // and a request may have reached the server while its reply is still outstanding.
        ASSERT_TRUE(
            RunUntil([&] { return FeedHits() >= hitsBefore + 2 && Queue().Pending() == 0; }));
        Frames(3);
        EXPECT_FALSE(ias->Main_IASReady());
        EXPECT_FALSE(ias->Backscreen_IASReady());
        EXPECT_TRUE(ias->Main_BannerURLs.empty());
        // Only a document that arrived is judged; a failed download says nothing more.
        const bool judged = std::string(c.what) == "not JSON";
        // Two refusals, one from each list, as both judge the same document.
        EXPECT_EQ(log_->CountContaining("Cross-promotion feed refused"), judged ? 2 : 0);
    }
}

TEST_F(IasManagerTest, WithTooFewGamesTheBackscreenShowsThoseThatExist) {
    IAS_ManagerComponent* ias = MakeManager(
        ServeFeed({{"21", Game("b1"), image_["b1"]}, {"11", Game("a1"), image_["a1"]}}));
    ASSERT_TRUE(RunUntilReady(*ias));
    // Two games for three banners: the lists are shortened, not padded or repeated.
    EXPECT_EQ(ias->Backscreen_BannerURLs.size(), 2u);
    EXPECT_EQ(ias->Backscreen_BannerTextures.size(), 2u);
    // Banner 3 is one past the end and banner 0 lies before the first. Both give an empty answer,
    // null for a picture and an empty string for a link.
    EXPECT_EQ(ias->GetAdTexture(3, true), nullptr);
    EXPECT_EQ(ias->GetAdURL(3, true), "");
    EXPECT_EQ(ias->GetAdURL(0, false), "");
}

TEST_F(IasManagerTest, AccessorsServeOneBasedBannersAndLogAsTheyDo) {
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(Slots()));
    ASSERT_TRUE(RunUntilReady(*ias));
    // Discards what loading logged, so the lines checked below come from these accessor calls.
    log_->Clear();
    // Banner 2 is index 1 of the list.
    EXPECT_EQ(ias->GetAdTexture(2, false), ias->Main_BannerTextures[1]);
    EXPECT_TRUE(log_->Has("GetAdTexture requested! bannerIndex:2, isBackscreen:False"));
    // The count is the backscreen's, whichever list was asked for.
    EXPECT_TRUE(log_->Has("COUNT IS>>>>>>>>>>>>>>3"));
    EXPECT_EQ(ias->GetAdURL(1, true), ias->Backscreen_BannerURLs[0]);
    EXPECT_TRUE(log_->Has("BannerIndex>>>>>>>>>>>1"));
    EXPECT_TRUE(ias->GetAdTexture(3, true));
    EXPECT_TRUE(log_->Has("GetAdTexture requested! bannerIndex:3, isBackscreen:True"));
}

TEST_F(IasManagerTest, ProcessRequestSendsAndForgets) {
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(Slots()));
    server_.Route("/ping", HttpReply::Body("pong"));
    ias->ProcessRequest(server_.Url("/ping"));
    // A file address is nobody's to read here, not even the game's own files.
    const std::filesystem::path own = dataDir_ / "own.txt";
    // The file really exists, so the failure logged for it cannot be put down to a wrong path.
    std::ofstream(own) << "private";
    ias->ProcessRequest(FileUrl(own));
    ASSERT_TRUE(RunUntil([&] { return server_.Hits("/ping") == 1 && Queue().Pending() == 0; }));
    // Gives the refused file request time to be reported after the queue has emptied.
    Frames(2);
    EXPECT_EQ(log_->CountContaining("Download failed: " + FileUrl(own)), 1);
}

TEST_F(IasManagerTest, InstalledGamesOfThePublisherAreLeftOut) {
    // The lister matches the publisher's prefix whatever the case; links are matched exactly.
    registry_->ids = {"com.vornalis.a2", "com.vornalis.b2", "com.Vornalis.C", "org.other.b1"};
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(Slots()));
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(ias->InstalledApps(),
              (std::vector<std::string>{"com.vornalis.a2", "com.vornalis.b2", "com.Vornalis.C"}));
    // a2 and b2 are installed, so their screens fall back to a1 and b1. com.Vornalis.C counts as
    // installed but differs in case from the link's com.vornalis.c, so c stays; org.other.b1 is
    // another publisher's and does not touch b1.
    EXPECT_EQ(ias->Main_BannerURLs, (std::vector<std::string>{Game("a1"), Game("b1"), Game("c")}));
    // Five games less the two whose links match exactly.
    EXPECT_EQ(ias->Backscreen_BannerURLs.size(), 3u);
}

TEST_F(IasManagerTest, OneManagerServesTheWholeRun) {
    const std::string feed = ServeFeed(Slots());
    // Both scenes build a manager from this function, so loading the second one sets up a rival to
    // the manager already running.
    const auto scene = [this, feed](Scene&) { MakeManager(feed); };
    engine_->SetBuildList({{0, "first", scene}, {1, "second", scene}});
    engine_->LoadScene(0);
    Frames(1);
    IAS_Manager* first = IAS_Manager::Instance.Get();
    ASSERT_TRUE(first);
    auto* ias = static_cast<IAS_ManagerComponent*>(first);
    ASSERT_TRUE(RunUntilReady(*ias));

    engine_->LoadScene(1);
    // Leaves frames for the scene change and for the second manager to give way.
    Frames(3);
    EXPECT_EQ(IAS_Manager::Instance.Get(), first);
    EXPECT_TRUE(ias->Main_IASReady());
    EXPECT_EQ(GameObject::FindObjectOfType<IAS_ManagerComponent>(), ias);
    // Still the first manager's two fetches: the second scene's manager requested no feed of its
    // own.
    EXPECT_EQ(FeedHits(), 2);
}

}  // namespace
}  // namespace bv
