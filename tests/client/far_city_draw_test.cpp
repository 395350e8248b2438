// A city seen from its edge, drawn by the real client: the buildings far out, which come
// from simplified copies and skylines, still stand where they are and rise as high as they
// do against the sky.

#include <array>
#include <vector>

#include "client/client_draw_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"

namespace bv::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr std::array<int, 3> kSky{40, 90, 160};
constexpr std::array<int, 3> kGround{90, 140, 70};
constexpr std::array<int, 3> kWalls{200, 190, 170};
// Pixels under its top where a tower's walls are sure to be drawn, and how far its drawn
// top may be from where the camera puts it (a copy stands a few metres off, and the
// picture's rows round).
constexpr float kInside = 4.0f;
constexpr float kTopError = 3.5f;

struct Tower {
    float x, z, height;
};

// One tower within each range of detail the client draws with: the clustered copies
// (800 m, 1,300 m) and the skylines of 60 m and 120 m cells (2,200 m, 3,000 m). Taller
// further out, so each one's top stands clear of the ones before it.
constexpr std::array<Tower, 4> kTowers{{{-300.0f, 800.0f, 120.0f},
                                        {-100.0f, 1300.0f, 200.0f},
                                        {100.0f, 2200.0f, 320.0f},
                                        {300.0f, 3000.0f, 430.0f}}};

class FarCityDrawTest : public ClientDrawTest {
protected:
    /// The towers on a wide ground, merged into one mesh as the city is, and a camera 30 m
    /// up at its edge looking into it (no fog, so distance alone decides the detail).
    Camera* City() {
        auto box = MeshBuilders::Box();
        auto plane = MeshBuilders::Plane(1.0f, 1.0f, 12, 12);
        std::vector<MergePart> parts;
        parts.push_back(
            {plane.get(),
             Matrix4x4::TRS({0, 0, 1900.0f}, Quaternion::Identity(), {2000.0f, 1.0f, 3600.0f}),
             Color::Rgb8(kGround[0], kGround[1], kGround[2])});
        for (const Tower& t : kTowers) {
            parts.push_back({box.get(),
                             Matrix4x4::TRS({t.x, t.height * 0.5f, t.z}, Quaternion::Identity(),
                                            {90.0f, t.height, 90.0f}),
                             Color::Rgb8(kWalls[0], kWalls[1], kWalls[2])});
        }
        GameObject* city = GameObject::Create("City");
        city->AddComponent<MeshRenderer>(MeshBuilders::Merge(parts),
                                         Material::Create(ShaderKind::Unlit, Color::White()));

        GameObject* eye = GameObject::Create("Cam");
        eye->GetTransform().SetPosition({0, 30, 0});
        Camera* camera = eye->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(Color::Rgb8(kSky[0], kSky[1], kSky[2]));
        camera->SetFarClipPlane(5000.0f);
        camera->SetDrawsFog(false);
        return camera;
    }
};

TEST_F(FarCityDrawTest, TowersFarOutKeepTheirPlaceAndHeight) {
    Camera* camera = City();
    // Enough frames for the copies, made on a worker, to be drawn.
    Png shot = Draw(90, kWidth, kHeight);
    SKIP_IF_NO_GL();
    ASSERT_EQ(shot.width, kWidth);
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    for (const Tower& t : kTowers) {
        const Vector3 top = camera->WorldToViewportPoint({t.x, t.height, t.z}, aspect);
        const int x = static_cast<int>(top.x * kWidth);
        const float topY = (1.0f - top.y) * kHeight;
        SCOPED_TRACE(testing::Message()
                     << "tower " << t.z << " m out, top at (" << x << ", " << topY << ")");
        int y = static_cast<int>(topY + kInside);
        ASSERT_THAT(shot.At(x, y), NearColor(kWalls, 12));
        // Up the tower's middle to the first pixel of sky: its drawn top.
        while (y > 0 && shot.At(x, y) != kSky) --y;
        EXPECT_NEAR(static_cast<float>(y), topY, kTopError);
    }
}

}  // namespace
}  // namespace bv::test
