/*
 * Runs the flight demo scene for 90 seconds and judges it by the state lines it writes to the log,
 * read at 5 s and again at the end. Only the closing camera check looks at live objects.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/aircraft/flight_controller.h"
#include "platform/render/camera.h"
#include "scenes/flight_demo_scene.h"
#include "support/engine_fixture.h"

namespace bv::test {
namespace {

// The counts start at -1, so a log without any report cannot pass for one with 0 rings or 0 bumps.
struct DemoState {
    int rings = -1;
    int bumps = -1;
    float altitude = 0.0f;
    float speed = 0.0f;
    bool flying = false;
};

// The last "flight demo: ..." line in the log.
DemoState LastReport(const LogCapture& log) {
    DemoState s;
    for (const LogLine& line : log.Lines()) {
        float t = 0.0f, throttle = 0.0f;
        char where[16] = {};
        // Other log lines fail on the leading literal before anything is stored. All 7 conversions
        // must succeed before the flying flag is updated, and %15s leaves room for the terminator
        // in the 16 chars.
        if (std::sscanf(line.text.c_str(),
                        "flight demo: t=%f s altitude=%f m speed=%f m/s throttle=%f rings=%d "
                        "bumps=%d %15s",
                        &t, &s.altitude, &s.speed, &throttle, &s.rings, &s.bumps, where) == 7) {
            s.flying = std::string(where) == "flying";
        }
    }
    return s;
}

TEST_F(EngineTest, TheFirstSceneFliesTheRingCircuitAndReportsItsState) {
    engine_->SetBuildList({{0, "flight_demo", scenes::BuildFlightDemoScene}});
    engine_->LoadScene(0);
    RunSeconds(5.0);
    DemoState rolling = LastReport(*log_);
    // At 5 s the aircraft is still on its take-off run: above 10 m/s but not yet flying.
    EXPECT_EQ(rolling.rings, 0);
    EXPECT_FALSE(rolling.flying);
    EXPECT_GT(rolling.speed, 10.0f);

    RunSeconds(85.0);
    DemoState cruising = LastReport(*log_);
    EXPECT_TRUE(cruising.flying);
    EXPECT_GE(cruising.rings, 8);  // the whole circuit at least once
    EXPECT_EQ(cruising.bumps, 0);
    EXPECT_GT(cruising.altitude, 50.0f);
    EXPECT_GT(cruising.speed, 40.0f);
    EXPECT_LT(cruising.speed, 200.0f);

    // The main camera rides behind the aircraft.
    auto* flight = GameObject::FindObjectOfType<FlightController>();
    ASSERT_NE(flight, nullptr);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_LT(Vector3::Distance(Camera::Main()->GetTransform().Position(),
                                flight->CameraAnchor()->Position()),
              5.0f);
}

}  // namespace
}  // namespace bv::test
