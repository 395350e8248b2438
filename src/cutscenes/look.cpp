/*
 * Looks up its target by tag once, then aims at it in each late step; without a target the
 * rotation is left alone.
 */
#include "cutscenes/look.h"

#include "cutscenes/cutscene_names.h"
#include "platform/core/game_object.h"

namespace bv {

void look::Start() {
    if (GameObject* p = GameObject::FindWithTag(cutscenes::kPlayerTag)) player = &p->GetTransform();
}

void look::LateUpdate() {
    if (Transform* target = player.Get()) GetTransform().LookAt(*target, Vector3::Up());
}

}  // namespace bv
