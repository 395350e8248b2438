// The turning sky: its own camera and layer, the main camera left layer 0, and the turn in
// game time.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderables.h"
#include "platform/time/time.h"
#include "support/engine_fixture.h"
#include "world/real_sky.h"

namespace bv::test {
namespace {

class RealSkyTest : public EngineTest {
protected:
    /// A main camera at the origin (left untouched unless `hand`), and a sky object far off
    /// with `RealSky` turning at 10 degrees a second.
    RealSky* Build(bool hand) {
        main_ = GameObject::Create("Main Camera")->AddComponent<Camera>();
        main_->SetClearFlags(CameraClearFlags::Skybox);
        main_->SetFieldOfView(62.0f);
        GameObject* sky = GameObject::Create("Sky");
        sky->SetActive(false);
        sky->GetTransform().SetPosition({0.0f, -2500.0f, 0.0f});
        sky->AddComponent<MeshRenderer>(MeshBuilders::Sphere(300.0f),
                                        Material::Create(ShaderKind::Sky));
        auto* real = sky->AddComponent<RealSky>();
        real->skySpeed = 10.0f;
        real->dayTime = Texture::Create(4, 4, Color::White());
        if (hand) real->mainCamera = main_;
        sky->SetActive(true);
        return real;
    }
    static float Yaw(const RealSky& sky) { return sky.GetTransform().EulerAngles().y; }

    Camera* main_ = nullptr;
};

TEST_F(RealSkyTest, WithoutAMainCameraItStillTurnsAndMakesNoCamera) {
    RealSky* sky = Build(false);
    Frames(60);
    EXPECT_NEAR(Yaw(*sky), 10.0f, 0.05f);
    EXPECT_EQ(GameObject::Find(RealSky::kSkyCameraName), nullptr);
    EXPECT_EQ(sky->GetGameObject()->Layer(), 0);
    EXPECT_EQ(main_->CullingMask(), Camera::kEverything);
    EXPECT_EQ(main_->ClearFlags(), CameraClearFlags::Skybox);
}

TEST_F(RealSkyTest, PausedItStandsStill) {
    RealSky* sky = Build(true);
    Frames(10);
    Time::SetTimeScale(0.0f);
    const float before = Yaw(*sky);
    Frames(60);
    EXPECT_FLOAT_EQ(Yaw(*sky), before);
    Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_NEAR(Yaw(*sky) - before, 5.0f, 0.05f);
}

// Layer 8: the sky camera draws 256 before the main camera; the main camera keeps layer 0
// over it with a depth-only clear, and no other layer is drawn by either.
TEST_F(RealSkyTest, TheSkyCameraDrawsTheSkyLayerAloneBeforeTheMainCamera) {
    RealSky* sky = Build(true);
    main_->GetTransform().SetRotation(Quaternion::Euler(10.0f, 40.0f, 0.0f));
    Frames(2);
    GameObject* skyCam = GameObject::Find(RealSky::kSkyCameraName);
    ASSERT_NE(skyCam, nullptr);
    EXPECT_EQ(sky->SkyCamera(), skyCam);
    Camera* cam = skyCam->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->CullingMask(), 256u);
    EXPECT_FLOAT_EQ(cam->Depth(), -10.0f);
    EXPECT_EQ(cam->ClearFlags(), CameraClearFlags::SolidColor);
    EXPECT_EQ(skyCam->GetTransform().Position(), sky->GetTransform().Position());
    EXPECT_LT(
        Quaternion::Angle(skyCam->GetTransform().Rotation(), main_->GetTransform().Rotation()),
        0.01f);
    EXPECT_EQ(sky->GetGameObject()->Layer(), 8);
    EXPECT_EQ(main_->CullingMask(), 1u);
    EXPECT_EQ(main_->ClearFlags(), CameraClearFlags::DepthOnly);
    for (int layer = 0; layer < Camera::kLayerCount; ++layer) {
        EXPECT_EQ(main_->DrawsLayer(layer) || cam->DrawsLayer(layer), layer == 0 || layer == 8)
            << layer;
    }
    // A box on layer 5 right in front of both cameras: neither sees it.
    GameObject* box = GameObject::Create("Box");
    box->SetLayer(5);
    box->AddComponent<MeshRenderer>(MeshBuilders::Box());
    box->GetTransform().SetPosition(main_->GetTransform().Forward() * 5.0f);
    std::vector<VisibleRenderer> seen;
    for (Camera* c : {main_, cam}) {
        Renderables::Visible(*c, {}, seen);
        for (const VisibleRenderer& v : seen) EXPECT_NE(v.renderer->GetGameObject(), box);
    }
    EXPECT_EQ(sky->SkyMaterial()->GetTexture(RealSky::kTextureProperty), sky->dayTime);
}

}  // namespace
}  // namespace bv::test
