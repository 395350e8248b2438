#include "mission/opponent_marker.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "support/engine_fixture.h"

namespace bv {
namespace {

// Where the marker of a point the camera sees at a viewport position goes.
TEST(OpponentMarkerTest, OnScreenWhereItIsOtherwiseOnTheEdgeTowardIt) {
    struct Case {
        Vector3 viewport;
        int edge;
        Vector2 at;
    };
    const float m = 0.05f;
    const Case cases[] = {
        {{0.5f, 0.5f, 100.0f}, -1, {0.5f, 0.5f}},   // straight ahead
        {{0.3f, 0.8f, 100.0f}, -1, {0.3f, 0.8f}},   // on screen
        {{1.8f, 0.5f, 100.0f}, 0, {0.95f, 0.5f}},   // off to the right
        {{-2.0f, 0.5f, 100.0f}, 1, {0.05f, 0.5f}},  // off to the left
        {{0.5f, 3.0f, 100.0f}, 2, {0.5f, 0.95f}},   // above
        {{0.5f, 0.5f, -100.0f}, 3, {0.5f, 0.05f}},  // right behind: at the bottom
        {{0.7f, 0.5f, -100.0f}, 1, {0.05f, 0.5f}},  // behind and right of centre: left
    };
    for (const Case& c : cases) {
        int edge = -2;
        const Vector2 at = OpponentMarker::PlaceOnScreen(c.viewport, m, 1.0f, edge);
        EXPECT_EQ(edge, c.edge) << c.viewport.x << "," << c.viewport.y << "," << c.viewport.z;
        EXPECT_NEAR(at.x, c.at.x, 1e-4f) << c.viewport.x << "," << c.viewport.y;
        EXPECT_NEAR(at.y, c.at.y, 1e-4f) << c.viewport.x << "," << c.viewport.y;
    }
}

}  // namespace
}  // namespace bv

namespace bv {
namespace {

class OpponentMarkerCameraTest : public test::EngineTest {};

// A real camera's view: a point behind the camera, below and to its right, is marked at the
// lower right, where a player turning round would find it.
TEST_F(OpponentMarkerCameraTest, APointBehindIsMarkedOnItsOwnSide) {
    GameObject* go = GameObject::Create("Camera");
    auto* cam = go->AddComponent<Camera>();
    const Vector3 v = cam->WorldToViewportPoint({30.0f, -20.0f, -100.0f}, 16.0f / 9.0f);
    EXPECT_LT(v.z, 0.0f);
    int edge = -2;
    const Vector2 at = OpponentMarker::PlaceOnScreen(v, 0.05f, 16.0f / 9.0f, edge);
    EXPECT_GE(edge, 0);
    EXPECT_GT(at.x, 0.5f);
    EXPECT_LT(at.y, 0.5f);
}

}  // namespace
}  // namespace bv
