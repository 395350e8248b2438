// The gameplay scene's trigger zones on a small scene: a zone with its camera, the task
// buttons found by tag, and an aircraft whose colliders tagged "Player" fly in and out.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cutscenes/actvie_cam.h"
#include "cutscenes/cutscene_names.h"
#include "cutscenes/flood_trigger.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "state/saved_keys.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

enum class ZoneKind { Rescue, Flood };

class TriggerZonesTest : public EngineTest {
protected:
    /// A zone 40 units wide at the origin with its (hidden) camera, both task buttons
    /// hidden, and an aircraft far off with one collider tagged "Player" per offset.
    void Build(ZoneKind kind, int level, std::vector<Vector3> playerColliders = {{}}) {
        Prefs::SetInt(keys::kCurrentLevel, level);
        for (std::string_view tag : {cutscenes::kSaveButtonTag, cutscenes::kFloodButtonTag}) {
            GameObject* b = GameObject::Create(std::string(tag));
            b->SetTag(tag);
            b->AddComponent<Image>()->SetEnabled(false);
            b->AddComponent<Button>()->SetEnabled(false);
        }
        zone_ = GameObject::Create("Zone");
        zone_->SetActive(false);
        auto* box = zone_->AddComponent<BoxCollider>();
        box->SetSize({40.0f, 40.0f, 40.0f});
        box->SetIsTrigger(true);
        camera_ = GameObject::Create("Zone Camera", zone_);
        camera_->SetActive(false);
        if (kind == ZoneKind::Rescue) {
            zone_->AddComponent<actvie_cam>()->cam = camera_;
        } else {
            zone_->AddComponent<flood_trigger>()->cam = camera_;
        }
        zone_->SetActive(true);
        aircraft_ = GameObject::Create("Aircraft");
        aircraft_->SetTag("plane");
        auto* body = aircraft_->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        aircraft_->AddComponent<BoxCollider>();  // the aircraft's own, tagged "plane"
        for (size_t i = 0; i < playerColliders.size(); ++i) {
            GameObject* part = GameObject::Create("Sensor " + std::to_string(i), aircraft_);
            part->SetTag(cutscenes::kPlayerTag);
            part->GetTransform().SetLocalPosition(playerColliders[i]);
            part->AddComponent<SphereCollider>()->SetIsTrigger(i % 2 == 0);
        }
        FlyTo(500.0f);
    }
    void FlyTo(float x) {
        aircraft_->GetTransform().SetPosition({x, 0.0f, 0.0f});
        Frames(2);
    }
    static bool Revealed(std::string_view tag) {
        GameObject* b = GameObject::FindWithTag(tag);
        return b && b->GetComponent<Image>()->Enabled() && b->GetComponent<Button>()->Enabled();
    }

    GameObject* zone_ = nullptr;
    GameObject* camera_ = nullptr;
    GameObject* aircraft_ = nullptr;
};

// A rescue zone shows its camera on every level and the save button only on the rescue
// levels; a flood zone shows the flood button on any level. Leaving hides the camera
// whether or not a button was shown.
TEST_F(TriggerZonesTest, WhatAZoneRevealsByKindAndLevel) {
    struct Case {
        ZoneKind kind;
        int level;
        bool save, flood;
    };
    const Case cases[] = {
        {ZoneKind::Rescue, 29, true, false}, {ZoneKind::Rescue, 28, false, false},
        {ZoneKind::Rescue, 35, true, false}, {ZoneKind::Rescue, 0, false, false},
        {ZoneKind::Flood, 28, false, true},  {ZoneKind::Flood, 3, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind == ZoneKind::Rescue ? "rescue zone, level " : "flood zone, level ") +
                     std::to_string(c.level));
        TearDown();
        SetUp();
        Build(c.kind, c.level);
        EXPECT_FALSE(camera_->ActiveSelf());
        FlyTo(0.0f);
        EXPECT_TRUE(camera_->ActiveSelf());
        EXPECT_EQ(Revealed(cutscenes::kSaveButtonTag), c.save);
        EXPECT_EQ(Revealed(cutscenes::kFloodButtonTag), c.flood);
        FlyTo(500.0f);
        EXPECT_FALSE(camera_->ActiveSelf());
        EXPECT_FALSE(Revealed(cutscenes::kSaveButtonTag));
        EXPECT_FALSE(Revealed(cutscenes::kFloodButtonTag));
    }
}

// Three colliders tagged "Player" a few units apart cross the zone's edges one after the
// other, in and then out: the camera and the button are on exactly while any of them is in,
// so they go on once and off once.
TEST_F(TriggerZonesTest, AnAircraftWithSeveralCollidersEntersAndLeavesOnce) {
    const std::vector<Vector3> offsets = {
        {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f}};
    Build(ZoneKind::Rescue, 29, offsets);
    constexpr float kReach = 20.5f;  // the zone's half width and a collider's radius
    std::vector<bool> seen{false};
    for (float x = 40.0f; x >= -40.0f; x -= 0.5f) {
        FlyTo(x);
        const bool shown = camera_->ActiveSelf();
        if (shown != seen.back()) seen.push_back(shown);
        EXPECT_EQ(Revealed(cutscenes::kSaveButtonTag), shown);
        bool inside = false, nearEdge = false;
        for (const Vector3& o : offsets) {
            inside = inside || std::fabs(x + o.x) < kReach;
            nearEdge = nearEdge || std::fabs(std::fabs(x + o.x) - kReach) < 1.0f;
        }
        if (!nearEdge) {
            EXPECT_EQ(shown, inside) << "at x = " << x;
        }
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(TriggerZonesTest, OtherBodiesAreIgnored) {
    Build(ZoneKind::Flood, 26, {});
    FlyTo(0.0f);
    EXPECT_FALSE(camera_->ActiveSelf());
    EXPECT_FALSE(Revealed(cutscenes::kFloodButtonTag));
}

// An aircraft destroyed inside, or the zone taken away with the aircraft inside: nothing
// the zone showed stays on screen.
TEST_F(TriggerZonesTest, NothingStaysShownWhenTheAircraftOrTheZoneGoes) {
    Build(ZoneKind::Rescue, 31);
    FlyTo(0.0f);
    ASSERT_TRUE(camera_->ActiveSelf());
    GameObject::Destroy(aircraft_);
    Frames(2);
    EXPECT_FALSE(camera_->ActiveSelf());
    EXPECT_FALSE(Revealed(cutscenes::kSaveButtonTag));

    TearDown();
    SetUp();
    Build(ZoneKind::Flood, 26);
    FlyTo(0.0f);
    ASSERT_TRUE(Revealed(cutscenes::kFloodButtonTag));
    zone_->SetActive(false);
    EXPECT_FALSE(camera_->ActiveSelf());
    EXPECT_FALSE(Revealed(cutscenes::kFloodButtonTag));
}

}  // namespace
}  // namespace bv::test
