/*
 * Checks the matrix, texture, material and per-scene settings types that drawing rests on. The
 * first three are tested as plain values with no engine behind them; the settings test runs
 * frames, because what counts as the current settings changes with the active scene. Results of
 * float arithmetic are compared within a tolerance, stored colours, sizes and pointers exactly.
 */
#include <gtest/gtest.h>

#include "platform/math/matrix.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// The tolerance is absolute, so it suits the small coordinates used here. A failure is reported at
// these lines, not at the caller's.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(MatrixTest, AgreesWithTransformsAndInverts) {
    const Vector3 pos{3, -2, 7};
    const Quaternion rot = Quaternion::Euler(30, 60, -20);
    const Vector3 scale{2, 0.5f, 3};
    const Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 p{1, 2, 3};
    // Scale comes first, then rotation, then translation: (1, 2, 3) is (2, 1, 9) before it is
    // turned and moved.
    ExpectNear(m.MultiplyPoint3x4(p), rot * Vector3::Scale(p, scale) + pos);
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    // The determinant is the product of the scales, 2 * 0.5 * 3 = 3; rotation and translation
    // leave it alone.
    EXPECT_NEAR(m.Determinant(), 3.0f, 1e-4f);
    ExpectNear((Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot)).MultiplyPoint(p),
               rot * p + pos);
    // A matrix that cannot be inverted gives the identity instead of infinities.
    EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).Inverse(), Matrix4x4::Identity());

    ExpectNear(Matrix4x4::LookAt({0, 0, 0}, {10, 0, 0}).MultiplyVector(Vector3::Forward()),
               Vector3::Right());
}

TEST(MatrixTest, ProjectionsMapNearAndFarToTheDepthRange) {
    const Matrix4x4 persp = Matrix4x4::Perspective(60.0f, 1.5f, 0.5f, 200.0f);
    // View space looks down negative z, so the near plane lies at -0.5 and maps to -1, the far
    // plane at -200 to 1.
    EXPECT_NEAR(persp.MultiplyPoint({0, 0, -0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(persp.MultiplyPoint({0, 0, -200.0f}).z, 1.0f, 1e-3f);
    // The top edge of a 60 degree view at distance d is d * tan(30).
    EXPECT_NEAR(persp.MultiplyPoint({0, 10.0f * std::tan(30.0f * kDeg2Rad), -10.0f}).y, 1.0f,
                1e-4f);
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    // Right, bottom, near corner: x = 4 maps to 1, y = -2 to -1 and z = -1 to -1. The next line
    // takes the opposite corner.
    ExpectNear(ortho.MultiplyPoint({4, -2, -1}), {1, -1, -1});
    ExpectNear(ortho.MultiplyPoint({-4, 2, -11}), {-1, 1, 1});
}

TEST(TextureTest, PixelsVersionAndBadInput) {
    LogCapture log;
    auto tex = Texture::Create(4, 2, Color::Red());
    EXPECT_EQ(tex->Pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(tex->GetPixel(3, 1), Color::Red());
    const uint64_t v = tex->Version();
    tex->SetPixel(1, 0, Color::Green());
    tex->Apply();
    EXPECT_GT(tex->Version(), v);
    EXPECT_EQ(tex->GetPixel(1, 0), Color::Green());
    // Outside the 4 x 2 texture a read gives clear, not the nearest edge pixel.
    EXPECT_EQ(tex->GetPixel(9, 9), Color::Clear());

    // 4 x 2 pixels need 32 bytes; with 5 the call fails and leaves the old pixels whole.
    EXPECT_FALSE(tex->SetPixels32(std::vector<uint8_t>(5)));
    EXPECT_EQ(tex->GetPixel(1, 0), Color::Green());  // kept

    // One bad side is enough to bring both down to 1.
    auto bad = Texture::Create(0, 100000);
    EXPECT_EQ(bad->Width(), 1);
    EXPECT_EQ(bad->Height(), 1);
    auto mismatch = Texture::FromPixels(2, 2, std::vector<uint8_t>(3));
    EXPECT_EQ(mismatch->Width(), 2);
    EXPECT_EQ(mismatch->GetPixel(1, 1), Color::White());
    // The capture began before the first texture was made, so this counts the messages of the
    // whole test.
    EXPECT_EQ(log.CountContaining("Texture:"), 3);

    auto target = Texture::CreateRenderTexture(256, 256);
    EXPECT_TRUE(target->IsRenderTexture());
    EXPECT_TRUE(target->Pixels().empty());
}

TEST(MaterialTest, TexturesByNameAndQueues) {
    auto mat = Material::Create(ShaderKind::Sky);
    auto day = Texture::Create(2, 2);
    auto main = Texture::Create(1, 1);
    EXPECT_FALSE(mat->HasTexture("_Texture01"));
    mat->SetTexture("_Texture01", day);
    mat->SetTexture("_MainTex", main);
    EXPECT_EQ(mat->GetTexture("_Texture01"), day);
    EXPECT_EQ(mat->MainTexture(), main);
    EXPECT_EQ(mat->GetTexture("_Other"), nullptr);
    mat->SetTexture("_Texture01", main);
    EXPECT_EQ(mat->GetTexture("_Texture01"), main);

    EXPECT_FALSE(mat->IsTransparent());
    EXPECT_LT(mat->RenderQueue(), Material::kQueueGeometry);
    // Transparency follows the shader, so an existing material changes with it.
    mat->SetShader(ShaderKind::Water);
    EXPECT_TRUE(mat->IsTransparent());
    EXPECT_FALSE(Material::Create(ShaderKind::Lit)->IsTransparent());
}

class RenderSettingsTest : public EngineTest {};

// Each builder writes to the current settings, so while a scene is built in the background these
// must be that scene's own, and the menu's again by the time the frame is over.
TEST_F(RenderSettingsTest, EachSceneKeepsItsOwnLook) {
    engine_->SetBuildList({
        {0, "menu", [](Scene&) { RenderSettings::Current().fogEndDistance = 111.0f; }},
        {1, "level",
         [](Scene&) {
             RenderSettings::Current().fog = true;
             RenderSettings::Current().fogEndDistance = 222.0f;
         }},
    });
    engine_->LoadScene(0);
    Frames(1);
    EXPECT_EQ(RenderSettings::Current().fogEndDistance, 111.0f);
    auto op = engine_->LoadSceneAsync(1);
    Frames(3);  // prepared and held: the menu still looks like the menu
    EXPECT_EQ(RenderSettings::Current().fogEndDistance, 111.0f);
    EXPECT_FALSE(RenderSettings::Current().fog);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(RenderSettings::Current().fogEndDistance, 222.0f);
    EXPECT_TRUE(RenderSettings::Current().fog);
}

}  // namespace
}  // namespace bv::test
