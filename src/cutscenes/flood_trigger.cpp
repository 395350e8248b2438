/*
 * Fills in a TaskZone's reveal step with no level check, so button and camera switch together at
 * each call.
 */
#include "cutscenes/flood_trigger.h"

#include "cutscenes/cutscene_names.h"
#include "platform/core/game_object.h"

namespace bv {

void flood_trigger::Start() { btn = GameObject::FindWithTag(cutscenes::kFloodButtonTag); }

void flood_trigger::Reveal(bool on) {
    SwitchButton(btn.Get(), on);
    if (GameObject* c = cam.Get()) c->SetActive(on);
}

}  // namespace bv
