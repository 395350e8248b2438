#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/app/screen.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/rigs/minimap.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class MinimapTest : public EngineTest {
protected:
    Minimap* BuildMap() {
        Minimap* map = Minimap::Build("MiniMap");
        aircraft_ = GameObject::Create("Aircraft");
        aircraft_->GetTransform().SetPositionAndRotation({100.0f, 50.0f, -30.0f},
                                                         Quaternion::Euler(0.0f, 90.0f, 0.0f));
        map->SetTarget(&aircraft_->GetTransform());
        Frames(1);
        return map;
    }
    GameObject* aircraft_ = nullptr;
};

TEST_F(MinimapTest, LooksStraightDownOnItsTargetIntoTheImageOnChildOne) {
    Minimap* map = BuildMap();
    GameObject* root = map->GetGameObject()->Parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Child(0), map->GetGameObject());
    ASSERT_NE(root->Child(1)->GetComponent<Canvas>(), nullptr);
    Image* shown = root->Child(1)->GetComponentInChildren<Image>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, map->Display());
    ASSERT_NE(map->MapCamera(), nullptr);
    EXPECT_EQ(shown->GetTexture(), map->MapCamera()->TargetTexture());
    EXPECT_TRUE(shown->GetTexture()->IsRenderTexture());
    EXPECT_FALSE(map->MapCamera()->DrawsFog());

    aircraft_->GetTransform().Translate({0.0f, 0.0f, 200.0f});  // east, along its nose
    Frames(1);
    const Transform& cam = map->GetTransform();
    Vector3 target = aircraft_->GetTransform().Position();
    EXPECT_NEAR(cam.Position().x, target.x, 1e-3f);
    EXPECT_NEAR(cam.Position().z, target.z, 1e-3f);
    EXPECT_NEAR(cam.Position().y, target.y + map->Height(), 1e-3f);
    EXPECT_LT(Vector3::Distance(cam.Forward(), Vector3::Down()), 1e-3f);
    // Straight ahead of the aircraft is up on the map.
    EXPECT_LT(Vector3::Distance(cam.Up(), aircraft_->GetTransform().Forward()), 1e-3f);
}

// However high the target flies, the map's camera sees down to the lowest ground; before,
// it saw only 500 m below the target and the map went blank above about 500 m.
TEST_F(MinimapTest, SeesTheGroundFromEveryAltitude) {
    Minimap* map = BuildMap();
    for (float altitude : {0.0f, 311.0f, 469.0f, 768.0f, 901.0f, 2500.0f}) {
        aircraft_->GetTransform().SetPosition({0.0f, altitude, 0.0f});
        Frames(1);
        const Camera* cam = map->MapCamera();
        const float deepest = map->GetTransform().Position().y - cam->FarClipPlane();
        EXPECT_LE(deepest, map->lowestGround) << "at " << altitude;
    }
}

TEST_F(MinimapTest, KeepsItsHeightAcrossRunsWithinItsRange) {
    Minimap* map = BuildMap();
    EXPECT_EQ(map->Height(), map->defaultHeight);
    EXPECT_EQ(Prefs::GetFloat(Minimap::kHeightKey, -1.0f), -1.0f);  // nothing written yet
    map->ZoomOut();
    map->ZoomOut();
    const float zoomed = map->defaultHeight * map->zoomFactor * map->zoomFactor;
    EXPECT_FLOAT_EQ(map->Height(), zoomed);
    EXPECT_FLOAT_EQ(map->MapCamera()->OrthographicSize(), zoomed);
    Frames(1);

    RestartEngine(DefaultConfig());
    map = BuildMap();
    EXPECT_FLOAT_EQ(map->Height(), zoomed);
    map->ZoomIn();
    EXPECT_FLOAT_EQ(map->Height(), zoomed / map->zoomFactor);

    // Zooming stops at the ends of the range, and a value from outside it is kept inside.
    for (int i = 0; i < 40; ++i) map->ZoomIn();
    EXPECT_EQ(map->Height(), map->minHeight);
    map->SetHeight(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(map->Height(), map->minHeight);
    Prefs::SetFloat(Minimap::kHeightKey, 1e9f);
    Frames(1);
    RestartEngine(DefaultConfig());
    map = BuildMap();
    EXPECT_EQ(map->Height(), map->maxHeight);
    EXPECT_EQ(log_->CountContaining("Minimap: saved height"), 1);
}

// The texture has the side the map's image has on the screen, and follows the screen's
// size; a hidden map keeps the texture it has until it is shown again.
TEST_F(MinimapTest, TextureTakesTheSideOfItsImageOnTheScreen) {
    Screen::SetSize(1280, 720);
    Minimap* map = BuildMap();
    const auto shownSide = [&] {
        UiNode node;
        EXPECT_TRUE(engine_->GetOrAddSystem<UiSystem>().ScreenRectOf(
            *map->Display()->GetGameObject(), node));
        return static_cast<int>(std::lround(node.screenRect.width));
    };
    const int small = shownSide();
    ASSERT_NE(small, map->textureSize);
    EXPECT_EQ(map->MapTexture()->Width(), small);
    EXPECT_EQ(map->MapTexture()->Height(), small);
    EXPECT_EQ(map->MapTexture()->Filter(), FilterMode::Point);
    EXPECT_EQ(map->Display()->GetTexture(), map->MapTexture());
    EXPECT_EQ(map->MapCamera()->TargetTexture(), map->MapTexture());

    GameObject* canvas = map->GetGameObject()->Parent()->Child(1);
    canvas->SetActive(false);
    Screen::SetSize(2560, 1440);
    Frames(2);
    EXPECT_EQ(map->MapTexture()->Width(), small);
    canvas->SetActive(true);
    Frames(40);
    const int large = shownSide();
    EXPECT_GT(large, small);
    EXPECT_EQ(map->MapTexture()->Width(), large);
    EXPECT_EQ(map->Display()->GetTexture(), map->MapTexture());
    EXPECT_EQ(map->MapCamera()->TargetTexture(), map->MapTexture());
}

}  // namespace
}  // namespace bv::test
