#pragma once
// Raw input as a source delivers it: key presses, touches, axis values, tilt. Events are
// queued and applied together at the start of a frame, so game code sees one stable
// state for the whole frame.

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace bv {

/// Key numbers as the engine the game was written against numbers them; letters are
/// their lower-case character codes.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    /// The platform's back key.
    Escape = 27,
    Space = 32,
    Alpha0 = 48,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 97,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    PageUp = 280,
    PageDown = 281,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift = 304,
    RightControl = 305,
    LeftControl = 306,
    Mouse0 = 323,
    Mouse1 = 324,
    Mouse2 = 325,
};

constexpr int kKeyCodeCount = 512;

enum class InputEventType {
    KeyDown,
    KeyUp,
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    Axis,
    Acceleration,
    MouseMove
};

struct InputEvent {
    InputEventType type = InputEventType::KeyDown;
    KeyCode key = KeyCode::None;
    int fingerId = 0;
    /// Pixels, origin at the top left of the screen.
    Vector2 position;
    Vector3 acceleration;
    std::string axis;
    float value = 0.0f;

    static InputEvent KeyDown(KeyCode k) { return Key(InputEventType::KeyDown, k); }
    static InputEvent KeyUp(KeyCode k) { return Key(InputEventType::KeyUp, k); }
    static InputEvent TouchDown(int id, Vector2 p) {
        return Touch(InputEventType::TouchDown, id, p);
    }
    static InputEvent TouchMove(int id, Vector2 p) {
        return Touch(InputEventType::TouchMove, id, p);
    }
    static InputEvent TouchUp(int id, Vector2 p) { return Touch(InputEventType::TouchUp, id, p); }
    static InputEvent TouchCancel(int id) { return Touch(InputEventType::TouchCancel, id, {}); }
    static InputEvent Axis(std::string name, float v) {
        InputEvent e;
        e.type = InputEventType::Axis;
        e.axis = std::move(name);
        e.value = v;
        return e;
    }
    static InputEvent Acceleration(Vector3 a) {
        InputEvent e;
        e.type = InputEventType::Acceleration;
        e.acceleration = a;
        return e;
    }
    static InputEvent MouseMove(Vector2 p) {
        InputEvent e;
        e.type = InputEventType::MouseMove;
        e.position = p;
        return e;
    }

private:
    static InputEvent Key(InputEventType t, KeyCode k) {
        InputEvent e;
        e.type = t;
        e.key = k;
        return e;
    }
    static InputEvent Touch(InputEventType t, int id, Vector2 p) {
        InputEvent e;
        e.type = t;
        e.fingerId = id;
        e.position = p;
        return e;
    }
};

/// Something that produces input (the desktop client's event mapping, a test script).
/// The input system asks every source for its events at the start of each frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

}  // namespace bv
