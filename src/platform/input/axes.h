#pragma once
// The names of the virtual input axes, spelled once: every source that sets them (the client's
// keyboard, mouse and gamepad, the on-screen controls, the autopilot) and every reader uses
// these.

#include <string_view>

namespace bv::axes {

/// Roll: arrows left/right, the left stick across.
inline constexpr std::string_view kHorizontal = "Horizontal";
/// Pitch: +1 raises the nose.
inline constexpr std::string_view kVertical = "Vertical";
/// Yaw; also the mouse's movement across.
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";
/// The air brakes while held.
inline constexpr std::string_view kFire1 = "Fire1";
/// Pushes the throttle lever up (+) or down (-) while held: keys and triggers.
inline constexpr std::string_view kThrottle = "Throttle";

}  // namespace bv::axes
