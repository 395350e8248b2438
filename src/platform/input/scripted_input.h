#pragma once
// A test's input source: events written frame by frame in advance, handed to the input
// system one frame's worth at a time.
//
//   auto& script = Input::System()->AddSource<ScriptedInput>();
//   script.KeyDown(KeyCode::Escape).NextFrame().KeyUp(KeyCode::Escape);
//   script.Drag(0, {100, 600}, {100, 500}, 4);   // down, 4 moves on 4 frames, up

#include <deque>
#include <string>
#include <vector>

#include "platform/input/input_event.h"

namespace bv {

class ScriptedInput : public InputSource {
public:
    ScriptedInput& KeyDown(KeyCode k) { return Add(InputEvent::KeyDown(k)); }
    ScriptedInput& KeyUp(KeyCode k) { return Add(InputEvent::KeyUp(k)); }
    /// Down and up in the same frame: seen as down in one frame and up in the next.
    ScriptedInput& Tap(KeyCode k) { return KeyDown(k).KeyUp(k); }
    ScriptedInput& TouchDown(int fingerId, Vector2 p) {
        return Add(InputEvent::TouchDown(fingerId, p));
    }
    ScriptedInput& TouchMove(int fingerId, Vector2 p) {
        return Add(InputEvent::TouchMove(fingerId, p));
    }
    ScriptedInput& TouchUp(int fingerId, Vector2 p) {
        return Add(InputEvent::TouchUp(fingerId, p));
    }
    ScriptedInput& TouchCancel(int fingerId) { return Add(InputEvent::TouchCancel(fingerId)); }
    ScriptedInput& SetAxis(std::string name, float v) {
        return Add(InputEvent::Axis(std::move(name), v));
    }
    ScriptedInput& SetAcceleration(Vector3 a) { return Add(InputEvent::Acceleration(a)); }
    ScriptedInput& MouseMove(Vector2 p) { return Add(InputEvent::MouseMove(p)); }
    /// A finger down at `from`, then `steps` frames each moving it an equal step toward
    /// `to`, and lifted there on the frame after the last move. Ends on that frame.
    ScriptedInput& Drag(int fingerId, Vector2 from, Vector2 to, int steps);

    /// Events written from now on arrive `frames` frames later than those before.
    ScriptedInput& NextFrame(int frames = 1);
    /// Frames of events not yet handed over.
    int PendingFrames() const { return static_cast<int>(frames_.size()); }

    void Poll(std::vector<InputEvent>& out) override;

private:
    ScriptedInput& Add(InputEvent e);

    std::deque<std::vector<InputEvent>> frames_;
    int cursor_ = 0;  // the frame being written, counted from the next one to be polled
};

}  // namespace bv
