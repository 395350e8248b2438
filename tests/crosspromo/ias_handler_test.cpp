// Banner slots on a small screen of their own: invisible until their list is ready, the
// picture of their banner, the link opened on a press, a fresh picture after each reset.
#include <gtest/gtest.h>

#include "crosspromo/ias_handler.h"
#include "crosspromo/promo_fixture.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "scenes/cross_promotion.h"
#include "scenes/ui_kit.h"

namespace bv {
namespace {

using test::FeedSlot;
using test::StoreLink;

const Color kA = Color::Rgb8(200, 0, 0), kB1 = Color::Rgb8(0, 200, 0), kB2 = Color::Rgb8(0, 0, 200);

class IasHandlerTest : public test::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        a_ = ServeBanner("/img/a.png", kA);
        b1_ = ServeBanner("/img/b1.png", kB1);
        b2_ = ServeBanner("/img/b2.png", kB2);
    }
    /// Screen 1 has one game; screen 2 has two, b1 shown first.
    std::string ServeFeed(const std::string& screen1Link) {
        return Serve("/ad/1.json", test::FeedJson({{"22", Link("b2"), b2_},
                                                   {"21", Link("b1"), b1_},
                                                   {"11", screen1Link, a_}}));
    }
    static std::string Link(const std::string& game) { return StoreLink("com.vornalis." + game); }
    IAS_Handler* Slot(int bannerID, bool backscreen) {
        if (!canvas_) canvas_ = scenes::ui::MakeCanvas("Canvas", 0);
        const float x = -600.0f + 400.0f * static_cast<float>(slots_++);
        return scenes::BannerSlot(canvas_, {scenes::ui::kCenter, {x, 0.0f}, {300.0f, 150.0f}},
                                  bannerID, backscreen);
    }
    static float Alpha(IAS_Handler* slot) {
        return slot->GetGameObject()->GetComponent<Image>()->GetColor().a;
    }
    static const std::shared_ptr<Texture>& Picture(IAS_Handler* slot) {
        return slot->GetGameObject()->GetComponent<Image>()->GetTexture();
    }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }

    std::string a_, b1_, b2_;
    GameObject* canvas_ = nullptr;
    int slots_ = 0;
};

TEST_F(IasHandlerTest, ASlotShowsItsScreensBannerOnceTheListIsReadyAndOpensItsLink) {
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(Link("a")));
    IAS_Handler* second = Slot(2, false);
    IAS_Handler* back = Slot(1, true);
    Frames(1);
    EXPECT_EQ(Alpha(second), 0.0f);
    EXPECT_FALSE(second->textureSet);
    // Pressed while nothing shows, it opens nothing.
    EXPECT_FALSE(Ui().PressButton("FncBtnPress 2"));
    second->FncBtnPress();
    EXPECT_TRUE(log_->Has("FncBtnPress 2: I am clicked."));
    EXPECT_TRUE(openedUrls_.empty());

    ASSERT_TRUE(RunUntilReady(*ias));
    Frames(2);
    EXPECT_EQ(Alpha(second), 1.0f);
    EXPECT_EQ(FirstPixel(Picture(second)), kB2);
    EXPECT_EQ(Picture(back), ias->Backscreen_BannerTextures[0]);

    ASSERT_TRUE(Ui().PressButton("Canvas/FncBtnPress 2"));
    Frames(1);
    ASSERT_EQ(openedUrls_.size(), 1u);
    // The store link opens as the store's web page.
    EXPECT_EQ(openedUrls_[0], "https://play.google.com/store/apps/details?id=com.vornalis.b2");
}

TEST_F(IasHandlerTest, EveryCompletedResetGivesTheSlotsTheirNewPicture) {
    IAS_ManagerComponent* ias =
        MakeManager(ServeFeed(Link("a")), [](IAS_ManagerComponent& m) { m.isAd2 = true; });
    IAS_Handler* second = Slot(2, false);
    ASSERT_TRUE(RunUntilReady(*ias));
    Frames(2);
    EXPECT_EQ(FirstPixel(Picture(second)), kB2);

    ias->ResetMainBanners();
    Frames(1);  // the reset completes at the end of this frame, from memory
    ASSERT_TRUE(ias->Main_IASReady());
    // Until the slot takes the new picture it keeps the old one, fully shown.
    EXPECT_EQ(FirstPixel(Picture(second)), kB2);
    EXPECT_EQ(Alpha(second), 1.0f);
    Frames(2);
    EXPECT_EQ(FirstPixel(Picture(second)), kB1);
}

TEST_F(IasHandlerTest, ASlotWithNothingToShowStaysHiddenAndOpensNothing) {
    // Screen 1 only advertises this game (the scene's own package is left out).
    IAS_ManagerComponent* ias = MakeManager(ServeFeed(StoreLink("com.Vornalis.Halvernook")));
    IAS_Handler* first = Slot(1, false);
    IAS_Handler* beyond = Slot(7, true);
    ASSERT_TRUE(RunUntilReady(*ias));
    Frames(3);
    for (IAS_Handler* slot : {first, beyond}) {
        EXPECT_EQ(Alpha(slot), 0.0f);
        EXPECT_FALSE(slot->GetGameObject()->GetComponent<Button>()->Interactable());
        slot->FncBtnPress();
    }
    EXPECT_TRUE(openedUrls_.empty());
    // It asks once per completion, not every frame.
    log_->Clear();
    Frames(30);
    EXPECT_EQ(log_->CountContaining("GetAdTexture requested!"), 0);
}

TEST_F(IasHandlerTest, OnlyWebAndStoreLinksOpen) {
    IAS_ManagerComponent* ias = MakeManager(ServeFeed("file:///etc/passwd?id=com.vornalis.a"));
    IAS_Handler* first = Slot(1, false);
    ASSERT_TRUE(RunUntilReady(*ias));
    Frames(2);
    ASSERT_EQ(Alpha(first), 1.0f);
    first->FncBtnPress();
    EXPECT_TRUE(openedUrls_.empty());
    EXPECT_TRUE(log_->Has("OpenURL refused: file:///etc/passwd?id=com.vornalis.a"));
}

TEST_F(IasHandlerTest, WithoutAManagerASlotStaysHidden) {
    IAS_Handler* slot = Slot(1, false);
    Frames(5);
    EXPECT_EQ(Alpha(slot), 0.0f);
    slot->FncBtnPress();
    EXPECT_TRUE(openedUrls_.empty());
}

}  // namespace
}  // namespace bv
