#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Same rotation (q and -q are one rotation).
void ExpectSameRotation(Quaternion a, Quaternion b) { EXPECT_LT(Quaternion::Angle(a, b), 0.05f); }

class TransformTest : public EngineTest {
protected:
    // A parent turned 90 degrees about Y (its forward is world +X), doubled in size, at (10, 0, 0).
    void SetUp() override {
        EngineTest::SetUp();
        parent_ = &GameObject::Create("parent")->GetTransform();
        parent_->SetLocalPosition({10, 0, 0});
        parent_->SetLocalRotation(Quaternion::Euler(0, 90, 0));
        parent_->SetLocalScale({2, 2, 2});
        child_ = &GameObject::Create("child", parent_->GetGameObject())->GetTransform();
    }
    Transform* parent_ = nullptr;
    Transform* child_ = nullptr;
};

TEST_F(TransformTest, WorldValuesComposeThroughTheParent) {
    child_->SetLocalPosition({0, 0, 1});
    ExpectNear(child_->Position(), {12, 0, 0});
    ExpectNear(child_->Forward(), {1, 0, 0});
    ExpectNear(child_->LossyScale(), {2, 2, 2});

    // Setting world values writes the local ones that give them back.
    child_->SetPosition({10, 4, 0});
    ExpectNear(child_->LocalPosition(), {0, 2, 0});
    child_->SetRotation(Quaternion::Identity());
    ExpectSameRotation(child_->LocalRotation(), Quaternion::Euler(0, -90, 0));
    ExpectNear(child_->InverseTransformPoint(child_->TransformPoint({1, 2, 3})), {1, 2, 3});

    // Re-parenting keeps the world pose by default.
    Vector3 before = child_->Position();
    child_->GetGameObject()->SetParent(nullptr);
    ExpectNear(child_->Position(), before);
    EXPECT_EQ(parent_->ChildCount(), 0);
}

TEST_F(TransformTest, RotateAboutOwnOrWorldAxes) {
    // The child is pitched down 90 degrees (forward world -Y, up world +Z). A yaw about its
    // own up axis swings the nose to +X; about the world up axis it spins in place.
    struct Case {
        const char* name;
        Space space;
        Vector3 forward;
    };
    for (const Case& c :
         {Case{"own axes", Space::Self, {1, 0, 0}}, Case{"world axes", Space::World, {0, -1, 0}}}) {
        SCOPED_TRACE(c.name);
        child_->SetRotation(Quaternion::Euler(90, 0, 0));
        child_->Rotate(Vector3{0, 90, 0}, c.space);
        ExpectNear(child_->Forward(), c.forward);
        child_->SetRotation(Quaternion::Euler(90, 0, 0));
        child_->Rotate(Vector3::Up(), 90, c.space);
        ExpectNear(child_->Forward(), c.forward);
    }
}

TEST_F(TransformTest, RotateAroundAPointMovesAndTurns) {
    child_->SetPosition({5, 0, 0});
    child_->SetRotation(Quaternion::Identity());
    child_->RotateAround({0, 0, 0}, Vector3::Up(), 90);
    ExpectNear(child_->Position(), {0, 0, -5});
    ExpectNear(child_->Forward(), {1, 0, 0});
    // A full turn in quarter steps comes back to the start.
    for (int i = 0; i < 3; ++i) child_->RotateAround({0, 0, 0}, Vector3::Up(), 90);
    ExpectNear(child_->Position(), {5, 0, 0});
    ExpectNear(child_->Forward(), {0, 0, 1});
}

TEST_F(TransformTest, LookAtPointsForwardAndKeepsUp) {
    child_->SetPosition({0, 0, 0});
    struct Case {
        const char* name;
        Vector3 target;
        Vector3 up;
        Vector3 expectedUp;
    };
    for (const Case& c : {Case{"level", {0, 0, -7}, Vector3::Up(), {0, 1, 0}},
                          Case{"rolled by its up vector", {3, 0, 0}, {0, 0, 1}, {0, 0, 1}},
                          Case{"climbing", {0, 5, 5}, Vector3::Up(), {0, 0.7071f, -0.7071f}}}) {
        SCOPED_TRACE(c.name);
        child_->LookAt(c.target, c.up);
        ExpectNear(child_->Forward(), c.target.Normalized());
        ExpectNear(child_->Up(), c.expectedUp);
    }
    // Straight along the up vector: still looks there, with some valid up.
    child_->LookAt({0, 9, 0});
    ExpectNear(child_->Forward(), {0, 1, 0});
    EXPECT_NEAR(Vector3::Dot(child_->Up(), child_->Forward()), 0.0f, 1e-4f);
    // A target on top of the object changes nothing.
    Quaternion q = child_->Rotation();
    child_->LookAt(child_->Position());
    ExpectSameRotation(child_->Rotation(), q);
}

TEST(QuaternionTest, SlerpTakesTheShortWayAndClampsT) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 100, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 55, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    // b written as -b is the same rotation: the half-way point must not swing the long way.
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 55, 0));
    // 350 to 10 degrees passes through 0, not 180.
    ExpectSameRotation(
        Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
        Quaternion::Identity());
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    for (Vector3 e :
         {Vector3{10, 20, 30}, Vector3{350, 200, 5}, Vector3{0, 0, 270}, Vector3{45, 315, 0}}) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quaternion q = Quaternion::Euler(e);
        ExpectSameRotation(Quaternion::Euler(q.EulerAngles()), q);
    }
    // Z is applied first, then X, then Y.
    Quaternion q = Quaternion::Euler(90, 90, 0);
    ExpectNear(q * Vector3::Forward(), {0, -1, 0});
    ExpectNear(Quaternion::Euler(0, 90, 90) * Vector3::Up(), {0, 0, 1});
}

}  // namespace
}  // namespace bv::test
