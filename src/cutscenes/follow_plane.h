#pragma once
// Closes in on `plane` by at most 5 units a frame (per frame, not per second), and lands
// exactly on it from 5 units or closer.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class GameObject;

class follow_plane : public Behaviour {
public:
    static constexpr float kStep = 5.0f;

    Ref<GameObject> plane;

    void Update() override;
};

}  // namespace bv
