/*
 * Steps towards its target each frame and stays put without one; a still target 12 units off takes
 * steps of 5, 5 and 2.
 */
#include "cutscenes/follow_plane.h"

#include "platform/core/game_object.h"

namespace bv {

void follow_plane::Update() {
    GameObject* target = plane.Get();
    if (!target) return;
    Transform& t = GetTransform();
    t.SetPosition(Vector3::MoveTowards(t.Position(), target->GetTransform().Position(), kStep));
}

}  // namespace bv
