#pragma once
// Keeps its object facing the player's aircraft (the object tagged "Player", found when
// it starts), world up kept as up. Turns in the late step, after whatever moved either.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bv {

class look : public Behaviour {
public:
    Ref<Transform> player;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace bv
