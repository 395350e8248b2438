#pragma once
// A control the player works with (button, scrollbar): an interactable switch and the
// tints the client draws it with while normal, pressed and switched off.

#include "platform/core/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"

namespace bv {

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::Rgb8(200, 200, 200);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
};

class Selectable : public PointerHandler {
public:
    /// A control that is not interactable still covers what lies beneath it, but ignores
    /// presses and is drawn with the disabled tint.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Held down by a finger that is still over it.
    bool IsPressed() const { return pressed_; }

    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    /// The graphic the tint applies to; by default the one on the control's own object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    /// The tint for the current state.
    Color CurrentTint() const;

    /// Called by the UI system as a press starts, leaves or re-enters the control, ends.
    void SetPressed(bool pressed) { pressed_ = pressed && interactable_; }

protected:
    void OnDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
};

}  // namespace bv
