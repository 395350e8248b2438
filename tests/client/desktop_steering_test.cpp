// Steering from a desktop's keyboard through the real key mapping, in the gameplay scene.

#include <gtest/gtest.h>

#include <string>

#include "client/sdl_events.h"
#include "client/sdl_input.h"
#include "mission/game_manager.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/input/scripted_input.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_system.h"
#include "scenes/build_list.h"
#include "support/engine_fixture.h"
#include "tools/mission_run.h"

namespace bv::client {
namespace {

class DesktopSteering : public test::EngineTest {
protected:
    GameManager& Start() {
        engine_->SetBuildList(scenes::BuildList());
        tools::StartMission(*engine_, 3, 0);
        Frames(3);
        gm_ = GameManager::Instance.Get();
        EXPECT_NE(gm_, nullptr);
        return *gm_;
    }
    /// Picks the steering in the pause panel, as a player would.
    void Choose(const char* steering) {
        UiSystem& ui = *engine_->GetSystem<UiSystem>();
        EXPECT_TRUE(ui.PressButton("Pause_Resume"));
        EXPECT_TRUE(ui.PressButton(steering));
        EXPECT_TRUE(ui.PressButton("Pause_Resume"));
    }
    /// Level 3 at full throttle down the runway to 110 m/s, `steering` chosen, Up held for
    /// 2.5 s (from before the choice when `upFirst`): the height gained.
    float ClimbWithUpHeld(const char* steering, bool upFirst) {
        GameManager& gm = Start();
        auto& keys = engine_->GetOrAddSystem<InputSystem>().AddSource<SdlInput>();
        FlightController* fc = gm.CurrentPlane->GetComponent<FlightController>();
        gm.throttle->SetValue(1.0f);
        while (fc->ForwardSpeed() < 110.0f && engine_->Clock().gameTime < 60.0) Frames(1);
        const float start = fc->Altitude();
        int frames = 150;
        if (upFirst) {
            keys.Handle(KeyEvent(SDLK_UP, true), 1.0f, {});
            keys.EndOfEvents();
            Frames(1);
            --frames;
        }
        Choose(steering);
        keys.Handle(KeyEvent(SDLK_UP, true), 1.0f, {});  // a second down changes nothing
        for (int frame = 0; frame < frames; ++frame) {
            keys.EndOfEvents();  // as the window does every frame: nothing new to send
            Frames(1);
        }
        return fc->Altitude() - start;
    }

    GameManager* gm_ = nullptr;
};

// No tilt sensor here: TILT leaves pitch to the keys, and the on-screen controls it hides
// (never touched) do not take a held key's axis away.
TEST_F(DesktopSteering, HoldingUpWithTiltChosenClimbsAsWithTheJoystick) {
    for (bool upFirst : {false, true}) {
        SCOPED_TRACE(upFirst ? "Up held before the choice" : "Up pressed after it");
        const float joystick = ClimbWithUpHeld("ControlsSetting false", upFirst);
        TearDown();
        SetUp();
        const float tilt = ClimbWithUpHeld("ControlsSetting true", upFirst);
        TearDown();
        SetUp();
        EXPECT_GT(joystick, 20.0f);
        EXPECT_NEAR(tilt, joystick, 0.5f);
    }
}

// A device that does have a sensor steers by it with TILT, and hands the axes back at
// rest when the player goes back to the joystick.
TEST_F(DesktopSteering, ATiltSensorSteersWhenTiltIsChosen) {
    Start();
    auto& sensor = engine_->GetOrAddSystem<InputSystem>().AddSource<ScriptedInput>();
    sensor.SetAcceleration({0.25f, -0.1f, -0.95f});
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "the joystick is chosen";
    Choose("ControlsSetting true");
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.2f);
    Choose("ControlsSetting false");
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace bv::client
