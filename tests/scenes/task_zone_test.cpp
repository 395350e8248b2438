// The task zones of the cargo and rescue levels in the real gameplay scene, with the real
// aircraft: the zone shows its camera and the level's own button while the aircraft is
// over it, and the button does the level's task.

#include <gtest/gtest.h>

#include "cutscenes/cutscene_names.h"
#include "mission/game_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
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
    static bool Usable(GameObject* button) {
        return button && button->GetComponent<Image>()->Enabled() &&
               button->GetComponent<Button>()->Enabled();
    }
    /// Puts the aircraft `height` above the centre of the level's task zone.
    static void Place(GameManager& gm, const RouteSpec& route, float height) {
        gm.CurrentPlane->GetTransform().SetPosition(route.zoneCentre + Vector3{0.0f, height, 0.0f});
    }
    /// Shows the chain's last member, the zone, as flying the rings would.
    static GameObject* RevealZone(GameManager& gm) {
        GameObject* zone = gm.GetCurrentMission()->FindChild("CheckPoints/Last");
        if (zone) zone->SetActive(true);
        return zone;
    }
};

// Cargo levels drop the box from a flood zone (the drop button is tagged "flood_btn"),
// rescue levels release the water in a rescue zone (the button tagged "save_btn"); the
// other button never shows.
TEST_F(TaskZoneTest, TheZoneShowsItsCameraAndTheLevelsButtonWhichDoesTheTask) {
    struct Case {
        int level;
        std::string_view shown, hidden;
    };
    for (const Case c : {Case{26, cutscenes::kFloodButtonTag, cutscenes::kSaveButtonTag},
                         Case{27, cutscenes::kSaveButtonTag, cutscenes::kFloodButtonTag}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        const RouteSpec& route = *FindRoute(c.level);
        GameManager& gm = Start(c.level);
        RunSeconds(1.5);
        GameObject* zone = RevealZone(gm);
        ASSERT_NE(zone, nullptr);
        GameObject* camera = zone->FindChild("Zone Camera");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
        GameObject* button = GameObject::FindWithTag(c.shown);
        GameObject* other = GameObject::FindWithTag(c.hidden);
        EXPECT_FALSE(Usable(button));
        EXPECT_FALSE(camera->ActiveSelf());

        Place(gm, route, 150.0f);
        Frames(2);
        ASSERT_TRUE(Usable(button));
        EXPECT_FALSE(Usable(other));
        EXPECT_TRUE(camera->ActiveSelf());
        Place(gm, route, 600.0f);
        Frames(2);
        EXPECT_FALSE(Usable(button)) << "the button hides again outside the zone";
        EXPECT_FALSE(camera->ActiveSelf());

        Place(gm, route, 150.0f);
        Frames(2);
        button->GetComponent<Button>()->Press();
        if (c.level == 26) {
            auto* box = gm.box->GetComponent<Rigidbody>();
            EXPECT_FALSE(box->IsKinematic());
            EXPECT_TRUE(box->UseGravity());
        } else {
            EXPECT_TRUE(gm.CurrentPlane->Child(2)->GetComponent<ParticleSystem>()->IsPlaying());
        }
        RunSeconds(3.1);
        EXPECT_FALSE(gm.GetMissionContinue());
        RunSeconds(2.1);
        EXPECT_TRUE(gm.MC_Panel->ActiveSelf());
        EXPECT_FALSE(gm.MF_Panel->ActiveSelf());
    }
}

// The aircraft flown slowly in and out across the zone's side: its camera and button go on
// once and off once, whatever the aircraft's several colliders do at the edge.
TEST_F(TaskZoneTest, FlyingAcrossTheEdgeShowsAndHidesOnceEach) {
    const RouteSpec& route = *FindRoute(29);
    GameManager& gm = Start(29);
    RunSeconds(1.5);
    GameObject* camera = RevealZone(gm)->FindChild("Zone Camera");
    GameObject* button = GameObject::FindWithTag(cutscenes::kSaveButtonTag);
    auto* body = gm.CurrentPlane->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    int changes = 0;
    bool was = camera->ActiveSelf();
    const float edge = route.zoneRadius;
    for (float x = edge + 30.0f; x > edge - 30.0f; x -= 0.5f) {
        gm.CurrentPlane->GetTransform().SetPosition(route.zoneCentre + Vector3{x, 120.0f, 0.0f});
        Frames(1);
        changes += camera->ActiveSelf() != was;
        was = camera->ActiveSelf();
        EXPECT_EQ(Usable(button), camera->ActiveSelf());
    }
    for (float x = edge - 30.0f; x < edge + 30.0f; x += 0.5f) {
        gm.CurrentPlane->GetTransform().SetPosition(route.zoneCentre + Vector3{x, 120.0f, 0.0f});
        Frames(1);
        changes += camera->ActiveSelf() != was;
        was = camera->ActiveSelf();
    }
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(camera->ActiveSelf());
}

}  // namespace
}  // namespace bv::scenes
