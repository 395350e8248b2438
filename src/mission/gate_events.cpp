#include "mission/gate_events.h"

#include "mission/flight_checkpoint.h"
#include "platform/core/game_object.h"

namespace bv {

void GateEvents::OnEnable() {
    FlightCheckpoint* g = gate.Get();
    if (!onTrigger && g && g->CurrentState() == FlightCheckpoint::State::Inactive)
        g->SetNextState(false);
}

void GateEvents::OnDisable() {
    // Only the aircraft hides the trigger by itself; hiding the whole gate (the chain does
    // that to members not reached yet) closes nothing.
    FlightCheckpoint* g = gate.Get();
    GameObject* gateObject = g ? g->GetGameObject() : nullptr;
    if (onTrigger && g && gateObject->ActiveInHierarchy() &&
        g->CurrentState() == FlightCheckpoint::State::Active) {
        g->SetNextState(false);
    }
}

}  // namespace bv
