/*
 * Drives a FlightCheckpoint gate through its states, Inactive, Active and Disabled, and checks the
 * ring animation that belongs to them. SetNextState(false) moves one state on and
 * SetNextState(true) returns to the waiting pose from wherever the gate is. The animation advances
 * with engine time, so the checks alternate between a state change, RunSeconds and a look at
 * scales or rotations.
 */
#include "mission/flight_checkpoint.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class FlightCheckpointTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* g = GameObject::Create("gate");
        outer_ = GameObject::Create("outer", g);
        inner_ = GameObject::Create("inner", g);
        gate_ = g->AddComponent<FlightCheckpoint>();
        // Both rings are assigned before the reset below, which puts the inner ring at its small
        // starting scale.
        gate_->OuterRing = &outer_->GetTransform();
        gate_->InnerRing = &inner_->GetTransform();
        gate_->SetNextState(true);
    }

    // `k` is a factor on NonUniformScale, not a plain scale, so 1 means full size on all three
    // axes.
    static void ExpectScale(Vector3 actual, float k) {
        Vector3 want = FlightCheckpoint::NonUniformScale * k;
        EXPECT_NEAR(actual.x, want.x, 1e-3f);
        EXPECT_NEAR(actual.y, want.y, 1e-3f);
        EXPECT_NEAR(actual.z, want.z, 1e-3f);
    }
    Vector3 GateScale() const { return gate_->GetTransform().LocalScale(); }
    Vector3 InnerScale() const { return inner_->GetTransform().LocalScale(); }

    FlightCheckpoint* gate_ = nullptr;
    GameObject* outer_ = nullptr;
    GameObject* inner_ = nullptr;
};

TEST_F(FlightCheckpointTest, StatesAdvanceToDisabledAndStayThere) {
    using State = FlightCheckpoint::State;
    EXPECT_EQ(gate_->CurrentState(), State::Inactive);
    gate_->SetNextState(false);
    EXPECT_EQ(gate_->CurrentState(), State::Active);
    gate_->SetNextState(false);
    EXPECT_EQ(gate_->CurrentState(), State::Disabled);
    RunSeconds(0.5);
    float midway = gate_->Anim();
    gate_->SetNextState(false);  // a third call neither changes state nor restarts the shrink
    EXPECT_EQ(gate_->CurrentState(), State::Disabled);
    EXPECT_FLOAT_EQ(gate_->Anim(), midway);
}

TEST_F(FlightCheckpointTest, ActiveGateGrowsItsInnerRingThenCounterRotates) {
    ExpectScale(InnerScale(), FlightCheckpoint::DefaultInnerRigScale);
    gate_->SetNextState(false);
    RunSeconds(0.6);  // half of the 1.2 s change
    // Halfway gives 1 - 0.45 * 0.5 = 0.775, which fits linear growth from 0.55 to 1.
    ExpectScale(InnerScale(), 1.0f - 0.45f * 0.5f);
    RunSeconds(0.7);
    ExpectScale(InnerScale(), 1.0f);
    Quaternion outerBefore = outer_->GetTransform().LocalRotation();
    Quaternion innerBefore = inner_->GetTransform().LocalRotation();
    RunSeconds(1.0);
    // Multiplying by the inverse of the earlier rotation leaves just the turn made in this second,
    // whatever angle the rings had reached.
    Vector3 outer = (outer_->GetTransform().LocalRotation() * outerBefore.Inverse()).EulerAngles();
    Vector3 inner = (inner_->GetTransform().LocalRotation() * innerBefore.Inverse()).EulerAngles();
    // 45 degrees a second each, in opposite directions about the local z axis.
    EXPECT_NEAR(outer.z, 45.0f, 1.0f);
    // Euler angles are read here in the range 0 to 360, so a turn of -45 degrees appears as 315.
    EXPECT_NEAR(inner.z, 360.0f - 45.0f, 1.0f);
    EXPECT_NEAR(outer.x, 0.0f, 1e-3f);
    ExpectScale(InnerScale(), 1.0f);
}

TEST_F(FlightCheckpointTest, DisabledGateHoldsForASecondThenShrinksAway) {
    gate_->SetNextState(false);
    gate_->SetNextState(false);
    RunSeconds(0.95);
    ExpectScale(GateScale(), 1.0f);
    // 0.95 + 0.35 = 1.3 s; less the one second of holding, that is half of the shrink, hence the
    // limits around one half.
    RunSeconds(0.35);  // 0.3 s into the 0.6 s shrink
    EXPECT_LT(GateScale().x, 0.6f);
    EXPECT_GT(GateScale().x, 0.4f);
    // 1.7 s in all, past the end of the shrink at 1.6 s.
    RunSeconds(0.4);
    ExpectScale(GateScale(), 0.0f);
}

TEST_F(FlightCheckpointTest, ResetWhileShrinkingRestoresTheWaitingGate) {
    gate_->SetNextState(false);
    // Growth takes 1.2 s, so the rings have turned for about 0.8 s and the reset has a rotation to
    // clear.
    RunSeconds(2.0);  // grown and turning
    gate_->SetNextState(false);
    RunSeconds(1.3);  // shrinking
    ASSERT_LT(GateScale().x, 1.0f);
    gate_->SetNextState(true);
    EXPECT_EQ(gate_->CurrentState(), FlightCheckpoint::State::Inactive);
    ExpectScale(GateScale(), 1.0f);
    ExpectScale(InnerScale(), FlightCheckpoint::DefaultInnerRigScale);
    EXPECT_EQ(outer_->GetTransform().LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(inner_->GetTransform().LocalRotation(), Quaternion::Identity());
    RunSeconds(1.0);  // and it stays put while waiting
    ExpectScale(GateScale(), 1.0f);
}

}  // namespace
}  // namespace bv::test
