#pragma once
// Keeps its object facing `player` (set in the scene), world up kept as up. When it
// starts it sets the game's time scale to 1, so an intro reached from a paused game runs.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bv {

class look2 : public Behaviour {
public:
    Ref<Transform> player;

    void Start() override;
    void LateUpdate() override;
};

}  // namespace bv
