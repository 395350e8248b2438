#include "platform/ui/hold_axis.h"

#include "platform/input/input.h"

namespace bv {

void HoldAxis::OnPointerDown(const PointerEventData&) {
    held_ = true;
    Input::SetAxis(axis, value);
}

void HoldAxis::OnPointerUp(const PointerEventData&) {
    held_ = false;
    Input::SetAxis(axis, 0.0f);
}

void HoldAxis::OnDisable() {
    PointerHandler::OnDisable();
    // Only a held button gives its axis back; an idle one leaves it to the other devices.
    if (!held_) return;
    held_ = false;
    if (!axis.empty()) Input::SetAxis(axis, 0.0f);
}

}  // namespace bv
