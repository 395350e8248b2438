// The sample feed shipped with the game plays offline: read from its file, its pictures
// beside it, as the README's command starts it.
#include <gtest/gtest.h>

#include "crosspromo/promo_fixture.h"
#include "platform/render/texture.h"
#include "platform/web/web_address.h"
#include "state/build_settings.h"

namespace bv {
namespace {

class SampleFeedTest : public test::PromoTest {};

TEST_F(SampleFeedTest, ShowsEveryScreenAndTheQuitPanel) {
    const auto feed = std::filesystem::path(BV_SOURCE_DIR) / "samples/promo/ad/1.json";
    IAS_ManagerComponent* ias = MakeManager(
        FileUrl(feed), [](IAS_ManagerComponent& m) { m.BundleID = std::string(build::kAppId); });
    ASSERT_TRUE(RunUntilReady(*ias));
    // One banner for each of the three menu screens; this game's own slot is left out.
    ASSERT_EQ(ias->Main_BannerURLs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ias->Main_BannerURLs[i].find(build::kAppId), std::string::npos);
        ASSERT_TRUE(ias->Main_BannerTextures[i]);
        EXPECT_EQ(ias->Main_BannerTextures[i]->Width(), 512) << ias->Main_BannerImageURLs[i];
    }
    EXPECT_EQ(ias->Backscreen_BannerTextures.size(), 3u);
    EXPECT_EQ(ias->Backscreen_BannerTextures[2]->Height(), 192);
}

}  // namespace
}  // namespace bv
