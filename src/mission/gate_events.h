#pragma once
// The wiring of an animated ring gate to its chain: the gate opens as the chain reveals it
// and closes once the aircraft has flown through (the aircraft then hides its trigger).

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class FlightCheckpoint;

class GateEvents : public Behaviour {
public:
    Ref<FlightCheckpoint> gate;
    /// Whether this sits on the gate itself (opens it) or on its trigger (closes it).
    bool onTrigger = false;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bv
