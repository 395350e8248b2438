/*
 * Copies the aircraft and mission templates into a test engine and checks that the components,
 * tags, names and child order on the copies are what the gameplay looks up. Aircraft are gone
 * through one at a time, missions by a handful of levels with different endings. The last test
 * takes a single gate from hidden to flown through by switching objects on and off, with no
 * aircraft in the scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "mission/check_point.h"
#include "mission/disapear_ring.h"
#include "mission/flight_checkpoint.h"
#include "mission/mission_data.h"
#include "mission/mission_names.h"
#include "mission/park_plane.h"
#include "platform/aircraft/ai_pilot.h"
#include "platform/aircraft/flight_audio.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "scenes/aircraft_templates.h"
#include "scenes/mission_templates.h"
#include "support/engine_fixture.h"

namespace bv::scenes {
namespace {

using TemplatesTest = test::EngineTest;

// PlayerAircraft(i) and AircraftList()[i] must describe the same aircraft, because the propeller
// checks compare the copy with the kind in the list.
TEST_F(TemplatesTest, EveryAircraftCarriesWhatTheMissionUses) {
    for (int i = 0; i < kAircraftCount; ++i) {
        SCOPED_TRACE(AircraftList()[static_cast<size_t>(i)].name);
        GameObject* plane =
            GameObject::Instantiate(PlayerAircraft(i), {0.0f, 50.0f, 0.0f}, Quaternion::Identity());
        EXPECT_EQ(plane->Tag(), mission::kPlaneTag);
        EXPECT_NE(plane->GetComponent<Rigidbody>(), nullptr);
        EXPECT_GE(plane->GetComponents<BoxCollider>().size(), 2u);
        EXPECT_NE(plane->GetComponent<FlightController>(), nullptr);
        EXPECT_NE(plane->GetComponent<PilotInput>(), nullptr);
        auto* sound = plane->GetComponent<FlightAudio>();
        ASSERT_NE(sound, nullptr);
        EXPECT_TRUE(sound->engineClip && sound->windClip);
        ASSERT_NE(plane->GetComponent<AiPilot>(), nullptr);
        EXPECT_FALSE(plane->GetComponent<AiPilot>()->Enabled());
        // Children 0 and 1: the effects played together; child 2: the water shower.
        for (int c = 0; c < 3; ++c)
            EXPECT_NE(plane->Child(c)->GetComponent<ParticleSystem>(), nullptr) << c;
        // The shower is reached by its position among the children, so an effect inserted before
        // it would push it off index 2.
        EXPECT_EQ(plane->Child(2)->Name(), kShowerName);
        EXPECT_NE(plane->FindChild(FlightController::kCameraAnchorName), nullptr);
        auto* park = plane->GetComponent<parkPlane>();
        ASSERT_NE(park, nullptr);
        ASSERT_TRUE(park->Fire);
        EXPECT_FALSE(park->Fire->ActiveSelf());
        AircraftKind kind = AircraftList()[static_cast<size_t>(i)].kind;
        // TwinProp gives 2 hubs, so Pro holds two entries, ISPropeller and Pro2 are set and Pro4
        // is not. A kind without propellers gives 0, and all three flags must then be off.
        size_t hubs = kind == AircraftKind::TwinProp ? 2 : kind == AircraftKind::QuadProp ? 4 : 0;
        EXPECT_EQ(park->Pro.size(), hubs);
        EXPECT_EQ(park->ISPropeller, hubs > 0);
        EXPECT_EQ(park->Pro2, hubs == 2);
        EXPECT_EQ(park->Pro4, hubs == 4);
        // The next aircraft is placed at the same point, so this one is destroyed and a frame run
        // before the loop goes on.
        GameObject::Destroy(plane);
        Frames(1);
    }
}

TEST_F(TemplatesTest, MissionsRevealOnlyTheirFirstRingAndEndInTheirTarget) {
    auto missions = MissionTemplates();
    // Stops the test here on a short list, since missions[35] is indexed further down.
    ASSERT_EQ(missions.size(), 36u);
    struct Case {
        int level;
        std::string_view lastTag;
    };
    for (Case c : {Case{1, mission::kPadTag}, Case{3, mission::kEndPointTag},
                   Case{5, mission::kPadTag}, Case{13, mission::kPadTag}, Case{28, kTaskZoneTag}}) {
        SCOPED_TRACE(c.level);
        // Levels count from 1 and the list from 0, so level 28 is entry 27.
        GameObject* m = GameObject::Instantiate(missions[static_cast<size_t>(c.level - 1)]);
        auto* data = m->GetComponent<MissionData>();
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(data->Position);
        ASSERT_TRUE(data->checkPointObj);
        const auto& members = data->checkPointObj->checkPointObjects;
        // One member for each ring plus the closing target: a route of 8 rings needs 9 members,
        // the ninth named "Last".
        ASSERT_EQ(members.size(), FindRoute(c.level)->rings.size() + 1);
        EXPECT_EQ(members.back()->Name(), "Last");
        EXPECT_EQ(members.back()->Tag(), c.lastTag);
        EXPECT_TRUE(members.front()->ActiveSelf());
        for (size_t i = 1; i < members.size(); ++i) EXPECT_FALSE(members[i]->ActiveSelf()) << i;
        // Every ring, plain or gate, passes the aircraft through a trigger tagged "ring".
        for (size_t i = 0; i + 1 < members.size(); ++i) {
            GameObject* ring = members[i].Get();
            // A gate keeps its trigger on a child, while a plain ring is its own trigger; a
            // FlightCheckpoint component tells the two apart.
            GameObject* trigger =
                ring->GetComponent<FlightCheckpoint>() ? ring->FindChild("Gate Trigger") : ring;
            ASSERT_NE(trigger, nullptr);
            EXPECT_EQ(trigger->Tag(), mission::kRingTag);
            auto* box = trigger->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsTrigger());
        }
        GameObject::Destroy(m);
        Frames(1);
    }
    // The sharp-turn level names its warnings; the free flight has an open pad and no chain.
    GameObject* five = GameObject::Instantiate(missions[4]);
    int warnings = 0;
    for (const auto& m : five->GetComponent<MissionData>()->checkPointObj->checkPointObjects) {
        warnings += m->Name() == "SSR" || m->Name() == "SSL";
    }
    EXPECT_GE(warnings, 3);
    GameObject* free = GameObject::Instantiate(missions[35]);
    EXPECT_FALSE(free->GetComponent<MissionData>()->checkPointObj);
    GameObject* pad = free->FindChild("Landing Pad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->Tag(), mission::kPadTag);
    EXPECT_TRUE(pad->ActiveSelf());
}

TEST_F(TemplatesTest, AGateOpensWhenRevealedAndClosesOnceFlownThrough) {
    GameObject* m =
        GameObject::Instantiate(MissionTemplates()[15]);  // level 16 starts with a gate second
    const auto& members = m->GetComponent<MissionData>()->checkPointObj->checkPointObjects;
    GameObject* gateObject = members[1].Get();
    Frames(1);  // the chain starts
    auto* gate = gateObject->GetComponent<FlightCheckpoint>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->CurrentState(), FlightCheckpoint::State::Inactive);
    // The chain hiding a gate it has not reached yet closes nothing...
    gateObject->SetActive(true);
    gateObject->SetActive(false);
    // Shown, hidden and shown again before a frame runs: the hiding in between must not count as a
    // passage, or the gate would end up Disabled here.
    gateObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(gate->CurrentState(), FlightCheckpoint::State::Active);
    gateObject->FindChild("Gate Trigger")->SetActive(false);  // what the aircraft does on passing
    // No frame runs after the trigger is hidden, so the new state has to be in place as soon as
    // SetActive returns.
    EXPECT_EQ(gate->CurrentState(), FlightCheckpoint::State::Disabled);
}

}  // namespace
}  // namespace bv::scenes
