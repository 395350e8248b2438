#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "scenes/world_builder.h"
#include "scenes/world_meshes.h"
#include "support/engine_fixture.h"

namespace bv::scenes {
namespace {

class WorldBuilderTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = WorldBuilder(WorldLayout::City()).Build(&stats_);
        Frames(1);
    }

    /// Tag of what a ray straight down from `height` over (x, z) hits first.
    std::string TagBelow(float x, float z, float height = 600.0f, float* hitY = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast({x, height, z}, Vector3::Down(), 2000.0f, &hit, Physics::kAllLayers,
                              QueryTriggerInteraction::Collide)) {
            return "<nothing>";
        }
        if (hitY) *hitY = hit.point.y;
        return hit.collider->GetGameObject()->Tag();
    }

    GameObject* root_ = nullptr;
    WorldBuildStats stats_;
};

TEST_F(WorldBuilderTest, TheCityDrawsInAFewMergedMeshes) {
    EXPECT_EQ(root_->Name(), "World");
    int renderers = 0;
    root_->ForEachInTree([&](GameObject& o) { renderers += o.GetComponent<MeshRenderer>() != nullptr; });
    EXPECT_EQ(renderers, stats_.renderers);
    EXPECT_LE(stats_.renderers, 128);
    EXPECT_GT(stats_.triangles, 100000);
    EXPECT_GT(stats_.solidColliders, 1000);
}

TEST_F(WorldBuilderTest, EveryBuildingIsSolidToItsRoof) {
    const auto& buildings = WorldLayout::City().Buildings();
    for (size_t n = 0; n < buildings.size(); n += 7) {
        const Building& b = buildings[n];
        const Box& top = b.parts[static_cast<size_t>(b.partCount - 1)];
        float y = 0.0f;
        TagBelow(top.center.x, top.center.z, 600.0f, &y);
        // Houses share a box with their lot, as tall as its tallest house; the hospital
        // carries its roof deck and a pier its bridge.
        EXPECT_GE(y, b.Top() - 0.01f) << n;
        if (b.style != BuildingStyle::House) {
            EXPECT_LE(y, b.Top() + 3.5f) << n;
        }
    }
}

TEST_F(WorldBuilderTest, WhatTheAircraftTouchesIsTaggedByWhatItMeans) {
    const WorldLayout& w = WorldLayout::City();
    const Building* tower = &w.Buildings().front();
    for (const Building& b : w.Buildings()) {
        if (b.Top() > tower->Top()) tower = &b;
    }
    const Runway* runway = w.FindRunway(WorldLayout::kAirportNorth);
    const Runway* roof = w.FindRunway(WorldLayout::kHospitalRoof);
    float y = 0.0f;
    // A tower's roof is solid and untagged: flying into it is a crash.
    EXPECT_EQ(TagBelow(tower->parts[0].center.x, tower->parts[0].center.z, 600.0f, &y), "Untagged");
    EXPECT_NEAR(y, tower->Top(), 0.5f);
    EXPECT_EQ(TagBelow(runway->center.x, runway->center.z, 600.0f, &y), kObstacleTag);
    EXPECT_NEAR(y, 0.0f, 0.01f);
    EXPECT_EQ(TagBelow(roof->center.x, roof->center.z, 600.0f, &y), kObstacleTag);
    EXPECT_NEAR(y, roof->surfaceY, 0.01f);
    EXPECT_EQ(TagBelow(WorldLayout::RiverX(-400.0f), -400.0f, 20.0f, &y), kWaterTag);
    EXPECT_NEAR(y, WorldLayout::kWaterY, 0.01f);
    EXPECT_EQ(TagBelow(0.0f, -3000.0f), kWaterTag);
    // Off the edge of the map: more sea, never nothing.
    EXPECT_EQ(TagBelow(WorldLayout::kHalfExtent + 500.0f, 0.0f), kWaterTag);
    EXPECT_EQ(TagBelow(0.0f, WorldLayout::kHalfExtent + 2500.0f), kWaterTag);
    const Hill& hill = w.Hills().front();
    EXPECT_EQ(TagBelow(hill.peak.x, hill.peak.z, 600.0f, &y), "Untagged");
    EXPECT_NEAR(y, hill.peak.y, 0.5f);
}

TEST_F(WorldBuilderTest, OnlyTheSolidsNearTheCameraStayInTheWorld) {
    const WorldLayout& w = WorldLayout::City();
    const Building* tower = &w.Buildings().front();
    for (const Building& b : w.Buildings()) {
        if (b.Top() > tower->Top()) tower = &b;
    }
    const Vector3 top = tower->parts[0].center;
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPosition({-2000.0f, 60.0f, -650.0f});  // over the airport
    Frames(1);
    float y = 0.0f;
    TagBelow(top.x, top.z, 600.0f, &y);
    EXPECT_LT(y, 1.0f) << "the far tower is out of the world";
    TagBelow(-2250.0f, -440.0f, 600.0f, &y);  // the terminal beside the camera
    EXPECT_NEAR(y, 16.0f, 0.1f);
    // Flown over, the tower is back; the runway's paving never leaves.
    cam->GetTransform().SetPosition(top + Vector3(0.0f, 300.0f, -500.0f));
    Frames(1);
    TagBelow(top.x, top.z, 600.0f, &y);
    EXPECT_NEAR(y, tower->Top(), 0.1f);
    EXPECT_EQ(TagBelow(-2000.0f, -650.0f), kObstacleTag);
}

TEST(WorldMeshesTest, HillCapRisesToItsPeakAndFacesOutward) {
    auto cap = WorldMeshes::HillCap(200.0f, 60.0f);
    float top = -1.0f;
    for (const Vector3& v : cap->Vertices()) top = std::max(top, v.y);
    EXPECT_FLOAT_EQ(top, 60.0f);
    for (const Vector3& n : cap->Normals()) EXPECT_GT(n.y, 0.0f);
}

}  // namespace
}  // namespace bv::scenes
