// The menu's banners as the window draws them, from the sample feed shipped with the game:
// the main menu's slot and the quit panel's three, each drawn at 1280x720 and compared with
// the same screen without a feed, where the slots stay hidden. With BV_MENU_SHOTS set to a
// folder the pictures are kept there, to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/window_shot.h"
#include "crosspromo/ias_handler.h"
#include "platform/render/bitmap.h"
#include "platform/render/image_decode.h"
#include "platform/storage/prefs.h"
#include "platform/ui/ui_system.h"
#include "platform/web/web_address.h"
#include "platform/web/web_request_system.h"
#include "scenes/build_list.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"
#include "support/consent_answered.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

struct Shot {
    Bitmap picture;
    /// Where the banner slots were drawn, in pixels.
    std::vector<UiRect> slots;
};

/// Mean difference per channel between two pictures inside a rectangle, 0..255.
double Difference(const Bitmap& a, const Bitmap& b, const UiRect& r) {
    double sum = 0.0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(a.pixels[a.Offset(x, y) + c] - b.pixels[b.Offset(x, y) + c]);
                ++n;
            }
        }
    }
    return n ? sum / n : 0.0;
}

struct BannerScreen {
    const char* name;
    std::vector<std::string> steps;
    size_t slots;
};

class PromoPictures : public EngineTest, public ::testing::WithParamInterface<BannerScreen> {
protected:
    /// The menu on `feed`, its lists complete and past its loading screen, then `steps`.
    Shot Take(const std::string& name, const std::string& feed,
              const std::vector<std::string>& steps) {
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        build::SetPromoFeedUrl(feed);
        engine_ = std::make_unique<Engine>(DefaultConfig());
        engine_->SetBuildList(scenes::BuildList());
        Prefs::SetInt(keys::kReview, 5);
        AnswerConsentBefore(dataDir_);
        engine_->LoadScene(scenes_list::kMainMenuIndex);
        WebRequestQueue& queue = engine_->GetSystem<WebRequestSystem>()->Queue();
        // Past the menu's loading screen, waiting on the web between frames while the feed
        // and its pictures are read.
        for (int frame = 0; frame < 360; ++frame) {
            if (queue.Pending() > 0) queue.WaitForAnswers(1, std::chrono::milliseconds(20));
            engine_->Frame();
        }
        UiSystem* ui = engine_->GetSystem<UiSystem>();
        for (const std::string& step : steps) {
            EXPECT_TRUE(ui->PressButton(step)) << name << ": " << step;
            Frames(3);
        }
        const std::filesystem::path file = dataDir_ / (name + ".png");
        skipped_ = DrawShot(*engine_, file, dataDir_, name);
        if (!skipped_.empty()) return {};
        Shot shot;
        std::vector<UiNode> nodes;
        ui->BuildLayout(nodes);
        for (const UiNode& node : nodes) {
            if (node.object->GetComponent<IAS_Handler>() && node.object->ActiveInHierarchy())
                shot.slots.push_back(node.screenRect);
        }
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(DecodeImage(bytes, shot.picture), "") << file;
        return shot;
    }
    std::string skipped_;
};

TEST_P(PromoPictures, BannersFromTheSampleFeedShowInTheirSlots) {
    const BannerScreen& s = GetParam();
    const std::string sample =
        FileUrl(std::filesystem::path(BV_SOURCE_DIR) / "samples/promo/ad/1.json");
    Shot with = Take(std::string(s.name) + "_banners", sample, s.steps);
    if (!skipped_.empty()) GTEST_SKIP() << "no OpenGL here: " << skipped_;
    Shot without = Take(std::string(s.name) + "_no_feed", std::string(kNoPromoFeed), s.steps);
    ASSERT_EQ(with.picture.width, 1280);
    ASSERT_EQ(without.picture.width, 1280);
    // The slots of the screen shown (those of the screens behind it are hidden).
    ASSERT_GE(with.slots.size(), s.slots);
    for (size_t i = with.slots.size() - s.slots; i < with.slots.size(); ++i) {
        const UiRect& r = with.slots[i];
        EXPECT_GT(r.width, 200.0f);
        // A banner stands where, without a feed, the screen behind shows through.
        EXPECT_GT(Difference(with.picture, without.picture, r), 25.0)
            << s.name << " slot " << i << " at " << r.x << "," << r.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, PromoPictures,
                         ::testing::Values(BannerScreen{"main_menu", {}, 1},
                                           BannerScreen{"quit_panel", {"Quit"}, 3},
                                           BannerScreen{"garage", {"Menu_To_Garage"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bv::test
