#pragma once
// What a finger (or the mouse, which the client feeds as one) does to a UI control.
// The UI system finds the control under the finger when it goes down and sends that
// control the whole press: down, drags, up, and a click when it is lifted over it again.

#include "platform/core/behaviour.h"
#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"

namespace bv {

/// Screen positions are in pixels with the origin at the top left, as touches are.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    /// Movement since the previous event of this press.
    Vector2 delta;
    Vector2 pressPosition;
    /// The receiving control's rectangle on screen (pixels, origin top left).
    UiRect targetRect;
    /// Pixels per canvas unit at the receiving control.
    float scale = 1.0f;
};

/// A component that takes presses. Every active and enabled handler on the object that
/// was hit receives the events; an object with none passes the press to its parent.
class PointerHandler : public Behaviour {
public:
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
};

}  // namespace bv
