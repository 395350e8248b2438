#pragma once
// A flood zone of the gameplay scene: while the player's aircraft (a collider tagged
// "Player") is inside, the flood button (the object tagged "flood_btn") is revealed and
// the zone's camera shown, on any level; leaving hides them again.

#include "cutscenes/task_zone.h"

namespace bv {

class flood_trigger : public TaskZone {
public:
    /// The object tagged "flood_btn", found at start.
    Ref<GameObject> btn;
    /// The zone's camera object (scene).
    Ref<GameObject> cam;

    void Start() override;

protected:
    void Reveal(bool on) override;
};

}  // namespace bv
