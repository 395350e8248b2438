#include "platform/ui/hold_axis.h"

#include "platform/input/input.h"

namespace bv {

void HoldAxis::OnPointerDown(const PointerEventData&) { Input::SetAxis(axis, value); }

void HoldAxis::OnPointerUp(const PointerEventData&) { Input::SetAxis(axis, 0.0f); }

void HoldAxis::OnDisable() {
    PointerHandler::OnDisable();
    if (!axis.empty()) Input::SetAxis(axis, 0.0f);
}

}  // namespace bv
