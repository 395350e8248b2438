#pragma once
// A rescue zone of the gameplay scene. While the player's aircraft (a collider tagged
// "Player") is inside, the zone's camera is shown on every level, and on the rescue levels
// (27, 29, 31, 33 and 35) the save button is revealed too; leaving hides them again.

#include "cutscenes/task_zone.h"

namespace bv {

class actvie_cam : public TaskZone {
public:
    /// The zone's camera object (scene).
    Ref<GameObject> cam;
    /// The object tagged "save_btn", found at start.
    Ref<GameObject> save_btn;

    void Start() override;

    /// Whether the stored "CurrentLevel" is a rescue level.
    static bool RescueLevel();

protected:
    void Reveal(bool on) override;
};

}  // namespace bv
