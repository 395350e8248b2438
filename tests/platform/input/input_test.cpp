/*
 * Plays scripted key, touch and axis events through the engine's frame loop and checks what the
 * static Input queries report. Events queue up on a ScriptedInput, where NextFrame moves those
 * after it to a later frame; Frames then steps the engine, and the state is read between steps.
 * The final test skips the fixture and reads Input with no engine set up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

class InputTest : public EngineTest {
protected:
    ScriptedInput& Script() {
        // Added on first use and remembered, so all of a test's events go through the same source.
        if (!script_) script_ = &Input::System()->AddSource<ScriptedInput>();
        return *script_;
    }
    /// "D" went down, "H" held, "U" went up, "-" nothing, for one key this frame.
    static std::string KeyState(KeyCode k) {
        std::string s;
        if (Input::GetKeyDown(k)) s += "D";
        if (Input::GetKey(k)) s += "H";
        if (Input::GetKeyUp(k)) s += "U";
        return s.empty() ? "-" : s;
    }
    std::vector<std::string> Record(KeyCode k, int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            // Steps before reading, so the first entry is the first frame that sees the events
            // queued before the call.
            Frames(1);
            out.push_back(KeyState(k));
        }
        return out;
    }

    ScriptedInput* script_ = nullptr;
};

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    // NextFrame(2) puts the release two frames after the press: frame 1 reads "DH", frame 2 "H",
    // frame 3 "U".
    Script().KeyDown(KeyCode::Escape).NextFrame(2).KeyUp(KeyCode::Escape);
    EXPECT_EQ(Record(KeyCode::Escape, 4), (std::vector<std::string>{"DH", "H", "U", "-"}));
    // A tap inside one frame is still seen going down, then up.
    Script().Tap(KeyCode::G);
    EXPECT_EQ(Record(KeyCode::G, 3), (std::vector<std::string>{"DH", "U", "-"}));
    // Repeats while held and stray releases change nothing.
    Script().KeyUp(KeyCode::Space).KeyDown(KeyCode::Space).NextFrame().KeyDown(KeyCode::Space);
    // The second press lands on the frame after the first, where another "D" would show if a
    // repeat counted as an edge.
    EXPECT_EQ(Record(KeyCode::Space, 2), (std::vector<std::string>{"DH", "H"}));
    EXPECT_EQ(KeyState(static_cast<KeyCode>(9999)), "-");

    Script().KeyDown(KeyCode::Mouse0);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, TouchPhasesAndDeltas) {
    Script().TouchDown(7, {100, 600});
    Script().NextFrame().TouchMove(7, {100, 580}).TouchMove(7, {110, 560});
    Script().NextFrame().TouchDown(8, {500, 500});
    Script().NextFrame().TouchUp(7, {120, 560});
    struct Step {
        int count;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // One entry per scripted frame; the fifth frame has no events and shows that the ended touch
    // is gone.
    const std::vector<Step> steps = {
        {1, TouchPhase::Began, {100, 600}, {0, 0}},
        {1, TouchPhase::Moved, {110, 560}, {10, -40}},  // both moves of the frame add up
        {2, TouchPhase::Stationary, {110, 560}, {0, 0}},
        {2, TouchPhase::Ended, {120, 560}, {10, 0}},
        {1, TouchPhase::Stationary, {500, 500}, {0, 0}},  // finger 8 is all that is left
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        Frames(1);
        ASSERT_EQ(Input::TouchCount(), steps[i].count);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, steps[i].phase);
        EXPECT_EQ(t.position, steps[i].position);
        EXPECT_EQ(t.deltaPosition, steps[i].delta);
    }
    // With finger 7 gone, finger 8 has moved up to index 0, so an index does not identify a
    // finger.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 8);

    Input::GetTouch(5);
    EXPECT_TRUE(log_->Has("Input.GetTouch: index out of range: 5"));
}

TEST_F(InputTest, AQuickTouchIsSeenBeganThenEnded) {
    // Three events for one finger in one frame are spread over three frames, so no phase is lost.
    Script().TouchDown(1, {10, 10}).TouchUp(1, {10, 10}).TouchDown(1, {20, 20});
    std::vector<TouchPhase> phases;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        ASSERT_EQ(Input::TouchCount(), 1);
        phases.push_back(Input::GetTouch(0).phase);
    }
    EXPECT_EQ(phases,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began}));
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{20, 20}));
}

TEST_F(InputTest, AxesAreSetByAnySourceAndReset) {
    Script()
        .SetAxis("Horizontal", 0.5f)
        .SetAxis("Fire1", 1.0f)
        .SetAcceleration({0.2f, -0.9f, -0.3f});
    Frames(1);
    // Needs no further frame, unlike the scripted axes, which arrive with Frames.
    Input::SetAxis("Vertical", -1.0f);  // on-screen controls set axes mid-frame
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Fire1"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(Input::Acceleration(), (Vector3{0.2f, -0.9f, -0.3f}));
    Input::ResetInputAxes();
    for (const char* axis : {"Horizontal", "Vertical", "Fire1"})
        EXPECT_EQ(Input::GetAxis(axis), 0.0f) << axis;
}

TEST_F(InputTest, FocusLossReleasesEverythingHeld) {
    Script().KeyDown(KeyCode::UpArrow).TouchDown(2, {5, 5}).SetAxis("Horizontal", 1.0f);
    // The second frame takes the key and the touch past their first-frame edges before the
    // release.
    Frames(2);
    Input::System()->ReleaseAll();
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::UpArrow));
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // A canceled touch, like an ended one, is listed for a single frame.
    Frames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(InputWithoutEngine, ReadsAreNeutral) {
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // Acceleration at rest is one unit along -Z, not zero.
    EXPECT_EQ(Input::Acceleration(), (Vector3{0, 0, -1}));
}

}  // namespace
}  // namespace bv::test
