// The game's own callers of the main banner reset, on the real scenes: the manager the splash
// brings serves the whole run, and the aircraft's first frame, a resume and a mission's
// outcome each move the rotation on.
#include <gtest/gtest.h>

#include "crosspromo/promo_fixture.h"
#include "mission/game_manager.h"
#include "platform/storage/prefs.h"
#include "scenes/build_list.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"

namespace bv {
namespace {

class PromoCallersTest : public test::PromoTest {
protected:
    void TearDown() override {
        build::SetPromoFeedUrl("");
        PromoTest::TearDown();
    }
    int Rotation() { return Prefs::GetInt(keys::IasAdSlotKey(1), -1); }
};

TEST_F(PromoCallersTest, TheMissionMovesTheMainBannersOn) {
    const std::string a = ServeBanner("/img/a.png", Color::Red());
    build::SetPromoFeedUrl(
        Serve("/ad/1.json",
              test::FeedJson({{"13", "x?id=c", a}, {"12", "x?id=b", a}, {"11", "x?id=a", a}})));
    engine_->SetBuildList(scenes::BuildList());
    engine_->LoadScene(0);
    Frames(1);
    auto* ias = dynamic_cast<IAS_ManagerComponent*>(IAS_Manager::Instance.Get());
    ASSERT_TRUE(ias);
    EXPECT_EQ(ias->IAS_AdURL, server_.Url("/ad/1.json"));
    ASSERT_TRUE(RunUntilReady(*ias));
    EXPECT_EQ(Rotation(), 1);

    // Past the splash, into the mission: the aircraft's first frame resets the banners.
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance.Get() != nullptr; }));
    Frames(3);
    EXPECT_EQ(IAS_Manager::Instance.Get(), ias);
    EXPECT_EQ(Rotation(), 2);

    GameManager* gm = GameManager::Instance.Get();
    gm->Pause_Resume();
    Frames(2);
    gm->Pause_Resume();  // resume
    Frames(2);
    EXPECT_EQ(Rotation(), 0);

    gm->Player_Got_Hit();  // the failure panel comes 4 s later
    RunSeconds(4.5);
    EXPECT_EQ(Rotation(), 1);
    EXPECT_EQ(server_.Hits("/ad/1.json"), 2);
}

}  // namespace
}  // namespace bv
