/*
 * Tracks whether a control is usable and held, and picks its tint from that; being switched off
 * wins over being pressed.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"

namespace bv {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    // Switching back on does not by itself restore the pressed look.
    if (!on) pressed_ = false;
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic_.Get()) return g;
    return GetGameObject() ? GetGameObject()->GetComponent<Graphic>() : nullptr;
}

Color Selectable::CurrentTint() const {
    if (!interactable_) return colors_.disabledColor;
    return pressed_ ? colors_.pressedColor : colors_.normalColor;
}

}  // namespace bv
