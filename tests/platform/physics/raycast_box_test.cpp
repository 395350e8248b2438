/*
 * Casts rays at box colliders and checks distance, normal and collider against values worked out
 * by hand. Both tests create an object, give it a sized BoxCollider and let one frame pass before
 * casting. The first sweeps short downward rays over large ground boxes; the second sends long
 * sideways rays at, from inside and over one block.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// Wheels rest on rays a metre long, so rays against long thin boxes (strips of land,
// runways) and very large ones must come back exact wherever they land.
TEST_F(EngineTest, RaysLandExactlyOnLongAndLargeBoxes) {
    struct Case {
        Vector3 size;
        float yawDegrees;
    };
    const Case cases[] = {
        {{6400.0f, 10.0f, 50.0f}, 0.0f},
        {{120.0f, 10.0f, 1600.0f}, 0.0f},
        {{60.0f, 10.0f, 2400.0f}, 30.0f},
        {{20000.0f, 10.0f, 20000.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size.x << "x" << c.size.z << " turned " << c.yawDegrees);
        GameObject* ground = GameObject::Create("Ground");
        // Centred at y = -5 and 10 high, the box has its top at y = 0, so rays from y = 1 must
        // report distance 1.
        ground->GetTransform().SetPositionAndRotation({0.0f, -5.0f, 0.0f},
                                                      Quaternion::Euler(0.0f, c.yawDegrees, 0.0f));
        ground->AddComponent<BoxCollider>()->SetSize(c.size);
        Frames(1);
        int misses = 0;
        float worst = 0.0f;
        for (float x = -20.0f; x <= 20.0f; x += 3.7f) {
            for (float z = -20.0f; z <= 20.0f; z += 2.9f) {
                RaycastHit hit;
                if (!Physics::Raycast({x, 1.0f, z}, Vector3::Down(), 1.5f, &hit)) {
                    ++misses;
                    continue;
                }
                worst = std::max(worst, std::fabs(hit.distance - 1.0f));
                EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
                EXPECT_EQ(hit.collider->GetGameObject(), ground);
            }
        }
        EXPECT_EQ(misses, 0);
        EXPECT_LT(worst, 1e-3f);
        // The cases share one top height, so a ground left behind could answer the next case's
        // rays with the right distance.
        GameObject::Destroy(ground);
        Frames(1);
    }
}

TEST_F(EngineTest, BoxRaysSeeTheFaceTheyEnterAndNotTheBoxTheyStartIn) {
    GameObject* block = GameObject::Create("Block");
    block->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    block->AddComponent<BoxCollider>()->SetSize({20.0f, 20.0f, 20.0f});
    Frames(1);
    RaycastHit hit;
    // The block spans x from -10 to 10 and y from 0 to 20: from x = -30 the near face is 20 away.
    ASSERT_TRUE(Physics::Raycast({-30.0f, 5.0f, 0.0f}, Vector3::Right(), 100.0f, &hit));
    EXPECT_NEAR(hit.distance, 20.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // Starting inside must count as a miss, although the far face at x = 10 is well within reach.
    EXPECT_FALSE(Physics::Raycast({0.0f, 5.0f, 0.0f}, Vector3::Right(), 100.0f, &hit));
    EXPECT_FALSE(Physics::Raycast({-30.0f, 25.0f, 0.0f}, Vector3::Right(), 100.0f, &hit));
}

}  // namespace
}  // namespace bv::test
