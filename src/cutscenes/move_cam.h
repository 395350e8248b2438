#pragma once
// An intro's camera on the move: it flies along its own forward axis at 70 units a second,
// and 5 s after it starts the intro hands over to "Level 1".

#include "platform/core/behaviour.h"

namespace bv {

class move_cam : public Behaviour {
public:
    static constexpr float kSpeed = 70.0f;
    static constexpr float kLoadDelay = 5.0f;

    void Start() override;
    void Update() override;

    void calling_scene();
};

}  // namespace bv
