#pragma once
// A thumb stick on screen: dragging from its centre sets roll ("Horizontal") and pitch
// ("Vertical", up raises the nose); the knob follows the finger and springs back on release.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/ui/pointer.h"

namespace bv {

class VirtualJoystick : public PointerHandler {
public:
    Ref<GameObject> knob;
    /// Canvas units from the centre at which an axis reads 1.
    float radius = 110.0f;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

private:
    void Set(Vector2 offset);
    /// A finger is on it: only then does going away hand the axes back at rest, so a stick
    /// nobody touches never overwrites the keyboard's or a controller's.
    bool held_ = false;
};

}  // namespace bv
