/*
 * Fills in the reveal step of a TaskZone, which decides when to call it; the stored level is read
 * again at each call, on entering and on leaving.
 */
#include "cutscenes/actvie_cam.h"

#include "cutscenes/cutscene_names.h"
#include "platform/core/game_object.h"
#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv {

bool actvie_cam::RescueLevel() {
    return levels::Is(levels::SavedLevel(levels::SavedLevelRead::kTest), levels::Kind::Rescue);
}

void actvie_cam::Start() { save_btn = GameObject::FindWithTag(cutscenes::kSaveButtonTag); }

void actvie_cam::Reveal(bool on) {
    if (RescueLevel()) SwitchButton(save_btn.Get(), on);
    if (GameObject* c = cam.Get()) c->SetActive(on);
}

}  // namespace bv
