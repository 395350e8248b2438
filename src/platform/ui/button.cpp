/*
 * Sends pointer clicks through Press, so both obey the same checks.
 */
#include "platform/ui/button.h"

namespace bv {

void Button::Press() {
    if (!IsActiveAndEnabled() || !Interactable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace bv
