/*
 * Counts the aircraft's colliders in and out, and switches the task button when the count leaves
 * or returns to zero. The button is reached through the mission controller at each change, so
 * without a controller or a button nothing is switched.
 */
#include "cutscenes/task_zone_trigger.h"

#include "mission/game_manager.h"
#include "mission/mission_names.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace bv {
namespace {

// The tag is read from the body's object when there is one, so untagged child colliders of the
// aircraft count too.
bool IsPlayerAircraft(Collider& other) {
    Rigidbody* rb = other.AttachedRigidbody();
    GameObject* body = rb ? rb->GetGameObject() : other.GetGameObject();
    return body && body->CompareTag(mission::kPlaneTag);
}

}  // namespace

void TaskZoneTrigger::OnTriggerEnter(Collider& other) {
    if (!IsPlayerAircraft(other)) return;
    if (inside_++ == 0) Reveal(true);
}

void TaskZoneTrigger::OnTriggerExit(Collider& other) {
    // An exit arriving after OnDisable has reset the count is ignored, which keeps it from going
    // negative.
    if (!IsPlayerAircraft(other) || inside_ == 0) return;
    if (--inside_ == 0) Reveal(false);
}

void TaskZoneTrigger::OnDisable() {
    if (inside_ > 0) Reveal(false);
    inside_ = 0;
}

void TaskZoneTrigger::Reveal(bool on) {
    GameManager* gm = GameManager::Instance.Get();
    GameObject* button = gm ? gm->box_btn.Get() : nullptr;
    if (!button) return;
    if (auto* image = button->GetComponent<Image>()) image->SetEnabled(on);
    if (auto* press = button->GetComponent<Button>()) press->SetEnabled(on);
}

}  // namespace bv
