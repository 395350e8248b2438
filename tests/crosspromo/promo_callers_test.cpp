// The game's own callers of the main banner reset, on the real scenes: the manager the splash
// brings serves the whole run, and the menu's first frame, the aircraft's first frame, a
// resume and a mission's outcome each move the rotation on.
#include <gtest/gtest.h>

#include "crosspromo/promo_fixture.h"
#include "menus/vehicle_selection.h"
#include "mission/game_manager.h"
#include "platform/storage/prefs.h"
#include "scenes/build_list.h"
#include "state/build_settings.h"
#include "state/saved_keys.h"
#include "state/scene_list.h"

namespace bv {
namespace {

class PromoCallersTest : public test::PromoTest {
protected:
    void TearDown() override {
        build::SetPromoFeedUrl("");
        PromoTest::TearDown();
    }
    int Rotation() { return Prefs::GetInt(keys::IasAdSlotKey(1), -1); }
    std::vector<int> rotations_;
};

TEST_F(PromoCallersTest, TheMenuAndTheMissionMoveTheMainBannersOn) {
    const std::string a = ServeBanner("/img/a.png", Color::Red());
    build::SetPromoFeedUrl(
        Serve("/ad/1.json",
              test::FeedJson({{"13", "x?id=c", a}, {"12", "x?id=b", a}, {"11", "x?id=a", a}})));
    // A launch: the splash's own selection, the menu's first frame, then a mission's first
    // frames. Returns the manager of the run.
    const auto launch = [this]() -> IAS_ManagerComponent* {
        engine_->SetBuildList(scenes::BuildList());
        engine_->LoadScene(scenes_list::kSplashIndex);
        Frames(1);
        auto* ias = dynamic_cast<IAS_ManagerComponent*>(IAS_Manager::Instance.Get());
        if (!ias || !RunUntilReady(*ias)) return nullptr;
        rotations_.push_back(Rotation());
        if (!RunUntil([] { return Vehicle_selection::instance.Get() != nullptr; })) return nullptr;
        Frames(3);
        rotations_.push_back(Rotation());
        engine_->LoadScene(scenes_list::kGameplayIndex);
        if (!RunUntil([] { return GameManager::Instance.Get() != nullptr; })) return nullptr;
        Frames(3);
        rotations_.push_back(Rotation());
        return ias;
    };
    IAS_ManagerComponent* ias = launch();
    ASSERT_TRUE(ias);
    EXPECT_EQ(ias->IAS_AdURL, server_.Url("/ad/1.json"));
    EXPECT_EQ(IAS_Manager::Instance.Get(), ias);
    // Three slots on screen 1: the splash's selection shows position 1, the menu's first
    // frame 2, the aircraft's first frame 0.
    EXPECT_EQ(rotations_, (std::vector<int>{1, 2, 0}));

    GameManager* gm = GameManager::Instance.Get();
    gm->Pause_Resume();
    Frames(2);
    gm->Pause_Resume();  // resume
    Frames(2);
    EXPECT_EQ(Rotation(), 1);

    gm->Player_Got_Hit();  // the failure panel comes 4 s later
    RunSeconds(4.5);
    EXPECT_EQ(Rotation(), 2);
    EXPECT_EQ(server_.Hits("/ad/1.json"), 2);

    // The next launch: a completed mission moves it on too, 2 s after landing.
    RestartEngine(DefaultConfig());
    Prefs::SetInt(keys::kReview, 5);  // the second launch would ask for a rating first
    rotations_.clear();
    ASSERT_TRUE(launch());
    EXPECT_EQ(rotations_, (std::vector<int>{0, 1, 2}));
    GameManager::Instance.Get()->Mission_Complete();
    RunSeconds(2.5);
    EXPECT_EQ(Rotation(), 0);
}

}  // namespace
}  // namespace bv
