/*
 * Turns a press on the control into brake calls on the current GameManager, if there is one.
 */
#include "mission/brake_hold.h"

#include "mission/game_manager.h"

namespace bv {

void BrakeHold::OnPointerDown(const PointerEventData&) {
    if (GameManager* gm = GameManager::Instance.Get()) gm->breaking_true();
    held_ = true;
}

void BrakeHold::OnPointerUp(const PointerEventData&) { Release(); }

void BrakeHold::OnDisable() {
    PointerHandler::OnDisable();
    // Without a press under way, hiding the control leaves the brake alone.
    if (held_) Release();
}

void BrakeHold::Release() {
    held_ = false;
    if (GameManager* gm = GameManager::Instance.Get()) gm->breaking_false();
}

}  // namespace bv
