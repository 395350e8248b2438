// The menu's banner slots on the real menu scene with the sample feed: one main slot per
// screen with its screen's number, three backscreen slots on the quit panel, each showing
// its banner and opening its link as a finger presses it.
#include <gtest/gtest.h>

#include "crosspromo/ias_handler.h"
#include "crosspromo/promo_fixture.h"
#include "platform/app/application.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "platform/web/web_address.h"
#include "scenes/build_list.h"
#include "state/build_settings.h"
#include "state/scene_list.h"
#include "support/consent_answered.h"

namespace bv {
namespace {

class MenuBannerSlotsTest : public test::PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        build::SetPromoFeedUrl(
            FileUrl(std::filesystem::path(BV_SOURCE_DIR) / "samples/promo/ad/1.json"));
        test::AnswerConsentBefore(dataDir_);
        engine_->SetBuildList(scenes::BuildList());
        engine_->LoadScene(scenes_list::kMainMenuIndex);
        Frames(1);
        ias_ = dynamic_cast<IAS_ManagerComponent*>(IAS_Manager::Instance.Get());
        ASSERT_TRUE(ias_);
        ASSERT_TRUE(RunUntilReady(*ias_));
        RunSeconds(5.5);  // past the menu's loading screen
    }
    void TearDown() override {
        build::SetPromoFeedUrl("");
        PromoTest::TearDown();
    }
    /// Every banner slot of the scene, shown or not, by the panel it stands on.
    std::vector<IAS_Handler*> Slots() {
        std::vector<IAS_Handler*> slots;
        engine_->ForEachLiveRoot([&](GameObject& root) {
            for (IAS_Handler* s : root.GetComponentsInChildren<IAS_Handler>(true))
                slots.push_back(s);
            return true;
        });
        return slots;
    }
    static std::string PanelOf(IAS_Handler* slot) {
        GameObject* parent = slot->GetGameObject()->Parent();
        if (parent && parent->Name() == "Card") parent = parent->Parent();
        return parent ? parent->Name() : "";
    }
    /// The address a store link opens as.
    static std::string Opened(const std::string& link) {
        return Application::OpenableAddress(link).value_or("(refused)");
    }
    UiSystem& Ui() { return *engine_->GetSystem<UiSystem>(); }

    IAS_ManagerComponent* ias_ = nullptr;
};

TEST_F(MenuBannerSlotsTest, EachScreenHasItsBannerAndTheQuitPanelThree) {
    std::vector<std::tuple<std::string, int, bool>> found;
    for (IAS_Handler* s : Slots()) found.emplace_back(PanelOf(s), s->bannerID, s->backscreen_ad);
    std::sort(found.begin(), found.end());
    using Slot = std::tuple<std::string, int, bool>;
    EXPECT_EQ(found, (std::vector<Slot>{{"LevelSelectionPanel", 3, false},
                                        {"MainMenuPanel", 1, false},
                                        {"QuitPanel", 1, true},
                                        {"QuitPanel", 2, true},
                                        {"QuitPanel", 3, true},
                                        {"VehicleSelectionPanel", 2, false}}));
}

TEST_F(MenuBannerSlotsTest, APressOpensTheBannersStorePage) {
    ASSERT_TRUE(Ui().PressButton("MainMenuPanel/FncBtnPress 1"));
    Frames(1);
    ASSERT_EQ(openedUrls_.size(), 1u);
    EXPECT_EQ(openedUrls_[0], Opened(ias_->Main_BannerURLs[0]));

    ASSERT_TRUE(Ui().PressButton("Quit"));
    Frames(2);
    // Behind the quit panel the menu's own banner takes no press.
    EXPECT_FALSE(Ui().PressButton("MainMenuPanel/FncBtnPress 1"));
    ASSERT_TRUE(Ui().PressButton("QuitPanel/Card/FncBtnPress 3"));
    Frames(1);
    ASSERT_EQ(openedUrls_.size(), 2u);
    EXPECT_EQ(openedUrls_[1], Opened(ias_->Backscreen_BannerURLs[2]));

    ASSERT_TRUE(Ui().PressButton("Quit No"));
    Frames(2);
    ASSERT_TRUE(Ui().PressButton("Menu_To_Garage"));
    Frames(3);
    ASSERT_TRUE(Ui().PressButton("VehicleSelectionPanel/FncBtnPress 2"));
    Frames(1);
    ASSERT_EQ(openedUrls_.size(), 3u);
    EXPECT_EQ(openedUrls_[2], Opened(ias_->Main_BannerURLs[1]));
}

}  // namespace
}  // namespace bv
