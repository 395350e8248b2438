#include <gtest/gtest.h>

#include "mission/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/build_list.h"
#include "scenes/mission_routes.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::scenes {

using namespace tools;
namespace {

class TaskZoneTest : public test::EngineTest {
protected:
    GameManager& Start(int level) {
        engine_->SetBuildList(BuildList());
        StartMission(*engine_, level, 1);
        Frames(3);
        return *GameManager::Instance.Get();
    }
    static bool Usable(GameManager& gm) {
        return gm.box_btn->GetComponent<Image>()->Enabled() &&
               gm.box_btn->GetComponent<Button>()->Enabled();
    }
    /// Puts the aircraft `height` above the centre of the level's task zone.
    static void Place(GameManager& gm, const RouteSpec& route, float height) {
        gm.CurrentPlane->GetTransform().SetPosition(route.zoneCentre + Vector3{0.0f, height, 0.0f});
    }
    /// Shows the chain's last member, the zone, as flying the rings would.
    static void RevealZone(GameManager& gm) {
        GameObject* zone = gm.GetCurrentMission()->FindChild("CheckPoints/Last");
        ASSERT_NE(zone, nullptr);
        zone->SetActive(true);
    }
};

TEST_F(TaskZoneTest, TheZoneRevealsTheTaskButtonAndPressingItFinishesTheMission) {
    for (int level : {26, 27}) {
        const RouteSpec& route = *FindRoute(level);
        GameManager& gm = Start(level);
        RunSeconds(1.5);
        RevealZone(gm);
        EXPECT_FALSE(Usable(gm)) << level;
        Place(gm, route, 150.0f);
        Frames(2);
        ASSERT_TRUE(Usable(gm)) << level;
        Place(gm, route, 600.0f);
        Frames(2);
        EXPECT_FALSE(Usable(gm)) << "the button hides again outside the zone, level " << level;

        Place(gm, route, 150.0f);
        Frames(2);
        gm.box_btn->GetComponent<Button>()->Press();
        if (level == 26) {
            auto* box = gm.box->GetComponent<Rigidbody>();
            EXPECT_FALSE(box->IsKinematic());
            EXPECT_TRUE(box->UseGravity());
        } else {
            EXPECT_TRUE(gm.CurrentPlane->Child(2)->GetComponent<ParticleSystem>()->IsPlaying());
        }
        RunSeconds(3.1);
        EXPECT_FALSE(gm.GetMissionContinue()) << level;
        RunSeconds(2.1);
        EXPECT_TRUE(gm.MC_Panel->ActiveSelf()) << level;
        EXPECT_FALSE(gm.MF_Panel->ActiveSelf()) << level;
    }
}

}  // namespace
}  // namespace bv::scenes
