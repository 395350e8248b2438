/*
 * Keeps a queue of future frames: Add writes at the cursor, and each Poll hands over the front
 * frame and moves the cursor back one to match.
 */
#include "platform/input/scripted_input.h"

namespace bv {

ScriptedInput& ScriptedInput::Add(InputEvent e) {
    while (static_cast<int>(frames_.size()) <= cursor_) frames_.emplace_back();
    frames_[cursor_].push_back(std::move(e));
    return *this;
}

ScriptedInput& ScriptedInput::NextFrame(int frames) {
    // A count of 0 or less leaves the cursor alone, so it never goes back.
    if (frames > 0) cursor_ += frames;
    return *this;
}

ScriptedInput& ScriptedInput::Drag(int fingerId, Vector2 from, Vector2 to, int steps) {
    TouchDown(fingerId, from);
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        NextFrame();
        // From y 600 to 500 in 4 steps: 575, 550, 525, 500.
        TouchMove(fingerId, from + (to - from) * (static_cast<float>(i) / steps));
    }
    return NextFrame().TouchUp(fingerId, to);
}

void ScriptedInput::Poll(std::vector<InputEvent>& out) {
    if (!frames_.empty()) {
        for (auto& e : frames_.front()) out.push_back(std::move(e));
        frames_.pop_front();
    }
    if (cursor_ > 0) --cursor_;
}

}  // namespace bv
