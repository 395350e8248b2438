// Blob shadows: where the oval lands, how it follows the caster's footprint and how it
// fades with height.

#include <gtest/gtest.h>

#include "client/blob_shadows.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_builders.h"
#include "platform/render/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class BlobShadowTest : public EngineTest {
protected:
    /// A flat 10 x 1 x 4 slab (a wing) turned `yaw` degrees about the vertical.
    client::Blob Throw(float yaw, float height, Vector3 normal = Vector3::Up()) {
        GameObject* go = GameObject::Create("Wing");
        go->GetTransform().SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        auto* r = go->AddComponent<MeshRenderer>(MeshBuilders::Box({10.0f, 1.0f, 4.0f}),
                                                 Material::Create(ShaderKind::Lit));
        VisibleRenderer v;
        v.renderer = r;
        v.localToWorld = LocalToWorldMatrix(go->GetTransform());
        return client::BlobFor(v, {3.0f, 0.0f, 7.0f}, normal, height);
    }
};

TEST_F(BlobShadowTest, OvalFollowsTheFootprintAndFadesWithHeight) {
    const client::Blob low = Throw(0.0f, 1.0f);
    EXPECT_NEAR(low.center.x, 3.0f, 1e-4f);
    EXPECT_NEAR(low.center.z, 7.0f, 1e-4f);
    EXPECT_GT(low.center.y, 0.0f) << "lifted off the ground";
    EXPECT_LT(low.center.y, 0.5f);
    // Half the slab's width and depth, a little spread.
    EXPECT_GT(low.axisA.x, 5.0f);
    EXPECT_LT(low.axisA.x, 6.5f);
    EXPECT_NEAR(low.axisA.y, 0.0f, 1e-4f);
    EXPECT_GT(low.axisB.z, 2.0f);
    EXPECT_LT(low.axisB.z, 2.6f);

    // Turned a quarter: the long axis now runs along z.
    const client::Blob turned = Throw(90.0f, 1.0f);
    EXPECT_NEAR(std::fabs(turned.axisA.z), low.axisA.x, 1e-3f);
    EXPECT_NEAR(turned.axisA.x, 0.0f, 1e-3f);

    const client::Blob high = Throw(0.0f, 40.0f);
    EXPECT_GT(low.darkness, high.darkness);
    EXPECT_GT(high.darkness, 0.0f);
    EXPECT_GT(high.axisA.x, low.axisA.x) << "a higher caster throws a wider, softer blob";
    EXPECT_EQ(Throw(0.0f, 80.0f).darkness, 0.0f) << "too high to throw one";
}

TEST_F(BlobShadowTest, OvalLiesFlatOnASlope) {
    const Vector3 slope = Vector3(0.0f, 1.0f, 1.0f).Normalized();
    const client::Blob b = Throw(0.0f, 2.0f, slope);
    EXPECT_NEAR(Vector3::Dot(b.axisA, slope), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(b.axisB, slope), 0.0f, 1e-4f);
    EXPECT_GT(Vector3::Dot(b.center - Vector3{3.0f, 0.0f, 7.0f}, slope), 0.0f);
}

}  // namespace
}  // namespace bv::test
