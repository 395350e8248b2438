// The garage camera: its orbit round the turntable, steered by one finger (the mouse is
// finger 0), and its zoom. Both move by a share of what is left per frame.

#include <gtest/gtest.h>

#include <cmath>

#include "menus/menu_fixture.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"

namespace bv::test {
namespace {

class Orbit : public MenuTest {
protected:
    Vehicle_selection& InGarage() {
        OpenMenu();
        PastCover();
        EXPECT_TRUE(Press("Menu_To_Garage"));
        centre_ = Vs().player_lookat->Position();
        return Vs();
    }
    /// The camera's heading round the turntable, degrees.
    float Heading() {
        Vector3 d = Vs().GetTransform().Position() - centre_;
        return std::atan2(d.x, d.z) * 57.2957795f;
    }
    float Radius() {
        Vector3 d = Vs().GetTransform().Position() - centre_;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    float Fov() { return Vs().maincamera->FieldOfView(); }
    /// Degrees turned in the next frame (either way round).
    float TurnOfNextFrame() {
        float before = Heading();
        Frames(1);
        float d = std::fabs(Heading() - before);
        return d > 180.0f ? 360.0f - d : d;
    }
    ScriptedInput& Fingers() { return Input::System()->AddSource<ScriptedInput>(); }

    Vector3 centre_;
};

TEST_F(Orbit, IdleTheStepEasesToATenthOfADegreePerFrameAroundTheTurntable) {
    Vehicle_selection& vs = InGarage();
    float radius = Radius(), height = vs.GetTransform().Position().y;
    vs.x = 0.0f;
    EXPECT_NEAR(TurnOfNextFrame(), 0.005f, 1e-4f);  // (0.1 - 0) * 3 / 60
    EXPECT_NEAR(vs.x, 0.005f, 1e-6f);
    Frames(600);
    EXPECT_NEAR(vs.x, 0.1f, 1e-4f);
    EXPECT_NEAR(TurnOfNextFrame(), 0.1f, 1e-3f);
    EXPECT_NEAR(Radius(), radius, 1e-3f);
    EXPECT_NEAR(vs.GetTransform().Position().y, height, 1e-4f);
    EXPECT_NEAR(Fov(), 60.0f, 1e-3f);
}

TEST_F(Orbit, ADragSteersUpToTenDegreesPerFrameAndAStillFingerHoldsTheStep) {
    Vehicle_selection& vs = InGarage();
    ScriptedInput& finger = Fingers();
    // Finger 0, as the mouse is: down, then 90 frames moving 30 px right each.
    finger.TouchDown(0, {200.0f, 900.0f});
    for (int i = 1; i <= 90; ++i) finger.NextFrame().TouchMove(0, {200.0f + 30.0f * i, 900.0f});
    Frames(91);
    // Clamped to 2 px, times the speed 5: the step heads for 10 degrees per frame.
    EXPECT_NEAR(vs.x, 10.0f * (1.0f - std::pow(0.95f, 90.0f)) + 0.1f * std::pow(0.95f, 90.0f),
                0.05f);
    EXPECT_LT(Fov(), 60.0f);
    EXPECT_GT(Fov(), 50.0f);
    float step = vs.x, fov = Fov();
    // The finger stays down without moving: step and view stay as they are.
    Frames(30);
    EXPECT_FLOAT_EQ(vs.x, step);
    EXPECT_FLOAT_EQ(Fov(), fov);
    EXPECT_NEAR(TurnOfNextFrame(), step, 0.01f);
    // Lifted, the step eases back to the idle one and the view widens again.
    finger.NextFrame().TouchUp(0, {2900.0f, 900.0f});
    Frames(400);
    EXPECT_NEAR(vs.x, 0.1f, 1e-3f);
    EXPECT_NEAR(Fov(), 60.0f, 0.01f);
}

TEST_F(Orbit, TwoFingersOrbitAsIfNoneWereDown) {
    Vehicle_selection& vs = InGarage();
    vs.x = 0.0f;
    ScriptedInput& fingers = Fingers();
    fingers.TouchDown(1, {100.0f, 900.0f}).TouchDown(2, {400.0f, 900.0f});
    fingers.NextFrame().TouchMove(1, {160.0f, 900.0f}).TouchMove(2, {460.0f, 900.0f});
    Frames(2);
    EXPECT_NEAR(vs.x, 0.1f - 0.1f * 0.95f * 0.95f, 1e-5f);
}

TEST_F(Orbit, ZoomClosesInTowardThirtyEightAndBackOutToSixty) {
    Vehicle_selection& vs = OpenMenu();
    PastCover();  // on the main menu the orbit is off, so only the zoom moves the view
    vs.Zoom();
    EXPECT_TRUE(vs.zoomin);
    EXPECT_FALSE(vs.zoomout);
    Frames(1);
    EXPECT_NEAR(Fov(), 60.0f - 22.0f * 0.02f, 1e-4f);
    Frames(600);
    EXPECT_NEAR(Fov(), 38.0f, 0.01f);
    EXPECT_GE(Fov(), 38.0f);  // it never gets below, so the zoom-in lasts
    EXPECT_TRUE(vs.zoomin);
    vs.Zoom();
    EXPECT_FALSE(vs.zoomin);
    EXPECT_TRUE(vs.zoomout);
    Frames(600);
    EXPECT_FALSE(vs.zoomout);
    EXPECT_GT(Fov(), 59.5f);
    // In the garage the orbit's pull toward 60 acts first each frame, then the zoom's.
    ASSERT_TRUE(Press("Menu_To_Garage"));
    vs.Zoom();
    Frames(600);
    EXPECT_GT(Fov(), 40.0f);
    EXPECT_LT(Fov(), 60.0f);
}

TEST_F(Orbit, TheCameraStandsStillOnTheMainMenu) {
    Vehicle_selection& vs = OpenMenu();
    PastCover();
    Vector3 at = vs.GetTransform().Position();
    Frames(60);
    EXPECT_EQ(vs.GetTransform().Position(), at);
}

}  // namespace
}  // namespace bv::test
