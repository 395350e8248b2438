/*
 * Checks where banners land on the screen in pixels, when they appear and vanish, and what a press
 * on one opens. The fixture fixes the pixel density and configures a single creative; Loaded()
 * attaches logging listeners, loads the view and waits, and Shown() then reads the rectangle of
 * the banner's object back from the UI. Tests therefore judge a banner by what is on screen as
 * well as by its events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/banner_view.h"
#include "platform/app/screen.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_system.h"
#include "support/services_fixture.h"

namespace bv::test {
namespace {

class BannerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Two pixels to the density-independent pixel, as on a phone of 320 dots per inch.
        Screen::SetDpi(320.0f);
        AdNetworkConfig config;
        // With one creative configured, the press test knows which link to expect.
        AdCreative creative;
        creative.title = "Some Game";
        creative.link = "https://store.example/some-game";
        config.creatives = {creative};
        AdNetwork::Current().Configure(config);
    }
    void TearDown() override {
        // Undoes the density set in SetUp, so that 320 does not stay in force after this test.
        Screen::SetDpi(0.0f);
        ServicesTest::TearDown();
    }
    // Works on a view in any state, such as one already hidden, and does not check that the load
    // succeeded, since the invalid sizes pass through here too. Call it once per view: a second
    // call would attach the listeners again and double the entries.
    std::shared_ptr<BannerView> Loaded(std::shared_ptr<BannerView> view) {
        view->OnAdLoaded().AddListener([this] { log_.push_back("loaded"); });
        view->OnAdFailedToLoad().AddListener(
            [this](const AdError& e) { log_.push_back("failed " + std::to_string(e.GetCode())); });
        view->OnAdOpening().AddListener([this] { log_.push_back("opening"); });
        view->OnAdClosed().AddListener([this] { log_.push_back("closed"); });
        view->OnPaidEvent().AddListener([this](const AdValue&) { log_.push_back("paid"); });
        view->LoadAd(AdRequest());
        RealSeconds(1.0);
        return view;
    }
    /// The banner's rectangle on screen in pixels, or nothing when none is shown.
    std::optional<UiRect> Shown() {
        GameObject* box = GameObject::Find(AdNetwork::kBannerName);
        UiNode node;
        // Empty covers two cases: no object has the banner's name, or the UI has no screen
        // rectangle for it.
        if (!box || !engine_->GetOrAddSystem<UiSystem>().ScreenRectOf(*box, node)) return {};
        return node.screenRect;
    }
    void Fresh() {
        TearDown();
        log_.clear();
        SetUp();
    }
    // Static, so that the captureless lambdas of the placement table can call it.
    static std::string Test() {
        return std::string(AdNetwork::Current().TestUnitId(AdFormat::Banner));
    }

    std::vector<std::string> log_;
};

// The expected values follow from a 1920 by 1080 screen at two pixels per unit. A 320 by 50 banner
// becomes 640 by 100; at the bottom it is centred at x = (1920 - 640) / 2 = 640 and y = 1080 - 100
// = 980. A custom position is scaled as well: 10, 20 becomes 20, 40.
TEST_F(BannerTest, BannersSitAtTheirAnchorInDensityIndependentPixels) {
    struct Case {
        const char* what;
        // A factory and not a finished view, because the banner has to be created after Fresh()
        // has set the services up again.
        std::function<std::shared_ptr<BannerView>()> make;
        UiRect expected;
    };
    const std::vector<Case> cases = {
        {"bottom",
         [] { return BannerView::Create(Test(), AdSize::Banner(), AdPosition::Bottom); },
         {640, 980, 640, 100}},
        {"top left",
         [] { return BannerView::Create(Test(), AdSize::Banner(), AdPosition::TopLeft); },
         {0, 0, 640, 100}},
        {"top right, leaderboard",
         [] { return BannerView::Create(Test(), AdSize::Leaderboard(), AdPosition::TopRight); },
         {464, 0, 1456, 180}},
        {"centre, medium rectangle",
         [] { return BannerView::Create(Test(), AdSize::MediumRectangle(), AdPosition::Center); },
         {660, 290, 600, 500}},
        {"bottom right, IAB",
         [] { return BannerView::Create(Test(), AdSize::IABBanner(), AdPosition::BottomRight); },
         {984, 960, 936, 120}},
        {"smart: the whole width",
         [] { return BannerView::Create(Test(), AdSize::SmartBanner(), AdPosition::Top); },
         {0, 0, 1920, 100}},
        {"custom size at x, y",
         [] { return BannerView::Create(Test(), AdSize(320, 100), 10, 20); },
         {20, 40, 640, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        auto view = Loaded(c.make());
        std::optional<UiRect> rect = Shown();
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->x, c.expected.x, 0.5f);
        EXPECT_NEAR(rect->y, c.expected.y, 0.5f);
        EXPECT_NEAR(rect->width, c.expected.width, 0.5f);
        EXPECT_NEAR(rect->height, c.expected.height, 0.5f);
    }
}

TEST_F(BannerTest, HideShowAndDestroyActOnWhatIsOnScreen) {
    auto view = BannerView::Create(Test(), AdSize::Banner(), AdPosition::Bottom);
    view->Hide();
    Loaded(view);
    // Loading alone does not pay: "paid" is missing while the banner is hidden and arrives once it
    // is shown.
    EXPECT_EQ(log_, (std::vector<std::string>{"loaded"}));
    EXPECT_FALSE(Shown()) << "a banner hidden before it loaded stays hidden";
    view->Show();
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(log_.back(), "paid");
    view->Hide();
    // No frame is stepped before this check, so hiding must take effect at once.
    EXPECT_FALSE(Shown());
    view->Show();
    view->Destroy();
    Frames(1);
    EXPECT_FALSE(Shown());
    // Destroying is final; a later Show() does not bring the banner back.
    view->Show();
    Frames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(AdNetwork::Current().VisibleBannerCount(), 0);
}

TEST_F(BannerTest, ABannerNobodyHoldsLeavesTheScreen) {
    auto view = Loaded(BannerView::Create(Test(), AdSize::Banner(), AdPosition::Bottom));
    ASSERT_TRUE(Shown());
    // Drops the last reference. Loaded() took its own copy only for the call, and its listeners
    // capture the fixture, not the view.
    view.reset();
    Frames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(BannerTest, PressingABannerOpensWhatItPromotes) {
    auto view = Loaded(BannerView::Create(Test(), AdSize::Banner(), AdPosition::Bottom));
    log_.clear();
    ASSERT_TRUE(Press(AdNetwork::kBannerName));
    Frames(1);
    // Both events arrive within the single frame, since the link opens outside the game.
    EXPECT_EQ(log_, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(openedUrls_, std::vector<std::string>{"https://store.example/some-game"});
}

TEST_F(BannerTest, ABannerWithoutAWidthOrHeightIsAnInvalidRequest) {
    // One size has a zero width, the other a negative height; either is refused with code 1, not
    // drawn as an empty box.
    for (AdSize size : {AdSize(0, 50), AdSize(320, -5)}) {
        Fresh();
        Loaded(BannerView::Create(Test(), size, 0, 0));
        EXPECT_EQ(log_, std::vector<std::string>{"failed 1"});
        EXPECT_FALSE(Shown());
    }
}

}  // namespace
}  // namespace bv::test
