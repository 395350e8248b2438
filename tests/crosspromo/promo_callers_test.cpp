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
    // From a launch to the mission's first frames; the manager of the run.
    const auto intoTheMission = [this]() -> IAS_ManagerComponent* {
        engine_->SetBuildList(scenes::BuildList());
        engine_->LoadScene(0);
        Frames(1);
        auto* ias = dynamic_cast<IAS_ManagerComponent*>(IAS_Manager::Instance.Get());
        if (!ias || !RunUntilReady(*ias)) return nullptr;
        if (!RunUntil([] { return GameManager::Instance.Get() != nullptr; })) return nullptr;
        Frames(3);
        return ias;
    };
    IAS_ManagerComponent* ias = intoTheMission();
    ASSERT_TRUE(ias);
    EXPECT_EQ(ias->IAS_AdURL, server_.Url("/ad/1.json"));
    // The splash's own selection saved 1; the aircraft's first frame moved it on.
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

    // The next launch: a completed mission moves it on too, 2 s after landing.
    RestartEngine(DefaultConfig());
    Prefs::SetInt(keys::kReview, 5);  // the second launch would ask for a rating first
    ASSERT_TRUE(intoTheMission());
    EXPECT_EQ(Rotation(), 0);  // 2 from the launch's selection, 0 from the first frame
    GameManager::Instance.Get()->Mission_Complete();
    RunSeconds(2.5);
    EXPECT_EQ(Rotation(), 1);
}

}  // namespace
}  // namespace bv
