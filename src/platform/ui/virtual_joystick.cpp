/*
 * Turns a finger's position into two input axes and moves the knob with it. Press and drag share
 * one path through Set, and release or disabling sends a zero offset down the same path, so knob
 * and axes come to rest together.
 */
#include "platform/ui/virtual_joystick.h"

#include "platform/input/axes.h"
#include "platform/input/input.h"

namespace bv {

void VirtualJoystick::OnPointerDown(const PointerEventData& e) {
    held_ = true;
    OnDrag(e);
}

void VirtualJoystick::OnDrag(const PointerEventData& e) {
    // Screen pixels have y down; canvas units have y up.
    Vector2 centre = e.targetRect.Center();
    float scale = e.scale > 0.0f ? e.scale : 1.0f;
    Set({(e.position.x - centre.x) / scale, (centre.y - e.position.y) / scale});
}

void VirtualJoystick::OnPointerUp(const PointerEventData&) {
    held_ = false;
    Set({});
}

void VirtualJoystick::OnDisable() {
    PointerHandler::OnDisable();
    if (!held_) return;
    held_ = false;
    Set({});
}

void VirtualJoystick::Set(Vector2 offset) {
    float length = offset.Magnitude();
    // Shortens the offset to the rim but keeps its direction: with radius 110, (220, 0) becomes
    // (110, 0) and reads 1.
    if (length > radius) offset = offset * (radius / length);
    if (GameObject* k = knob.Get()) k->GetTransform().SetLocalPosition({offset.x, offset.y, 0.0f});
    Input::SetAxis(axes::kHorizontal, offset.x / radius);
    Input::SetAxis(axes::kVertical, offset.y / radius);
}

}  // namespace bv
