#pragma once
// The headless engine with the local service SDKs as a test wants them: the device online,
// every ad network in its own mode, the sound not silenced, and helpers to run real time
// (the services' clock), press a control by name and press the back key.

#include <string_view>

#include "platform/input/input.h"
#include "support/engine_fixture.h"

namespace bv::test {

class ServicesTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs frames until `seconds` of real time have passed (game time may stand still).
    void RealSeconds(double seconds);
    /// Presses the button named `name` as a finger would; false when it could not.
    bool Press(std::string_view name);
    /// Whether a button of that name is on screen now and could be pressed.
    bool Pressable(std::string_view name);
    /// The back key goes down and up over the next two frames.
    void PressBack();
    /// The device reports no internet from now on (or a connection again).
    static void SetOnline(bool online);
};

}  // namespace bv::test
