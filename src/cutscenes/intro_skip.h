#pragma once
// Lets a player skip an intro: a new press (any key or mouse button, a touch, a gamepad
// button that reaches the game as one) goes straight to "Level 1". Only presses made after
// the intro appeared count: one held over from the menu, or landing in the very frame the
// intro was built, does not. Without a press the intro's own timer hands over as ever.

#include <cstdint>

#include "platform/core/behaviour.h"

namespace bv {

class IntroSkip : public Behaviour {
public:
    void Start() override;
    void Update() override;

    bool Skipped() const { return skipped_; }

private:
    uint64_t firstFrame_ = 0;
    bool skipped_ = false;
};

}  // namespace bv
