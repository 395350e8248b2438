/*
 * Waits out a delay, then hides a fixed range of children; a position with no child is passed
 * over.
 */
#include "cutscenes/remove_scene.h"

#include "platform/core/game_object.h"

namespace bv {

void remove_scene::Start() { Invoke(&remove_scene::remove_s, kDelay); }

void remove_scene::remove_s() {
    GameObject* self = GetGameObject();
    for (int i = kFirstChild; i <= kLastChild; ++i) {
        if (GameObject* child = self->Child(i)) child->SetActive(false);
    }
}

}  // namespace bv
