#pragma once
// A task zone's trigger on the cargo and rescue levels: while the player's aircraft is
// inside, the mission controller's task button is drawn and pressable.

#include "platform/core/behaviour.h"

namespace bv {

class Collider;

class TaskZoneTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override;

private:
    void Reveal(bool on);
    /// The aircraft's colliders inside; it counts as inside while any is.
    int inside_ = 0;
};

}  // namespace bv
