#pragma once
// Holds a virtual axis at `value` while a finger is on the control (yaw and brake buttons).

#include <string>

#include "platform/ui/pointer.h"

namespace bv {

class HoldAxis : public PointerHandler {
public:
    std::string axis;
    float value = 1.0f;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

private:
    bool held_ = false;
};

}  // namespace bv
