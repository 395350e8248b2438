// Per-layer drawing distances given to the camera beside the component.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "support/engine_fixture.h"
#include "world/limit_render_distance.h"

namespace bv::test {
namespace {

// Names layers 20 and 21 for the records to refer to. The names are set through a static call, so
// TearDown clears them for later tests.
class LimitRenderDistanceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::SetLayerName(20, "Test Props");
        GameObject::SetLayerName(21, "Test Trees");
    }
    void TearDown() override {
        GameObject::SetLayerName(20, "");
        GameObject::SetLayerName(21, "");
        EngineTest::TearDown();
    }
    // Builds the object inactive, so that the camera, its far plane and the records are all in
    // place before the component becomes active.
    Camera* Limited(std::vector<LayerRenderLimitData> records) {
        GameObject* go = GameObject::Create("Cam");
        go->SetActive(false);
        auto* cam = go->AddComponent<Camera>();
        cam->SetFarClipPlane(5000.0f);
        go->AddComponent<LimitRenderDistance>()->RenderLimitData = std::move(records);
        go->SetActive(true);
        return cam;
    }
};

// A later record for the same layer wins; layers without one keep the far plane.
TEST_F(LimitRenderDistanceTest, TheLaterRecordForALayerWins) {
    Camera* cam = Limited({{"Test Props", 100.0f}, {"Test Trees", 700.0f}, {"Test Props", 300.0f}});
    // The distances are indexed by layer number. Layer 20 has records of 100 and then 300 and ends
    // at 300; layer 0 has none and falls back to 5000.
    EXPECT_FLOAT_EQ(cam->LayerCullDistances()[20], 300.0f);
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(21), 700.0f);
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(0), 5000.0f);
}

TEST_F(LimitRenderDistanceTest, RecordsThatNameNoLayerOrNoDistanceAreSkipped) {
    // The bad records follow a good one, which must still apply. Both records for layer 20 are
    // bad, NAN and -5, so it keeps the far plane and the distance error is logged twice.
    Camera* cam = Limited({{"Test Trees", 250.0f},
                           {"No Such Layer", 10.0f},
                           {"Test Props", NAN},
                           {"Test Props", -5.0f}});
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(21), 250.0f);
    EXPECT_FLOAT_EQ(cam->CullDistanceFor(20), 5000.0f);
    EXPECT_EQ(log_->CountContaining("no layer is named 'No Such Layer'"), 1);
    EXPECT_EQ(log_->CountContaining("a drawing distance must be 0 or more"), 2);
}

TEST_F(LimitRenderDistanceTest, WithoutACameraItSaysSoAndDoesNothing) {
    GameObject* go = GameObject::Create("Not a camera");
    go->AddComponent<LimitRenderDistance>();
    Frames(1);
    // Both counts are 1: the warning appears once, and the object's name appears in the log once.
    EXPECT_EQ(log_->CountContaining(LimitRenderDistance::kNoCamera), 1);
    EXPECT_EQ(log_->CountContaining("Not a camera"), 1);
}

}  // namespace
}  // namespace bv::test
