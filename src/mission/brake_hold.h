#pragma once
// Holds the mission's brake while a finger is on the control; letting go, or the control
// going away with the finger still on it (pause), releases it.

#include "platform/ui/pointer.h"

namespace bv {

class BrakeHold : public PointerHandler {
public:
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

private:
    void Release();
    bool held_ = false;
};

}  // namespace bv
