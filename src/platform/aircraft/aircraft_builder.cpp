#include "platform/aircraft/aircraft_builder.h"

#include "platform/aircraft/flight_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bv {

FlightController* BuildAircraft(const AircraftDef& def) {
    GameObject* go = GameObject::Create(def.name, def.parent);
    go->GetTransform().SetPositionAndRotation(def.position, def.rotation);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(def.mass);
    body->SetDrag(0.0f);
    body->SetAngularDrag(0.0f);
    // The fuselage sits forward of the main wheels so the tail clears the runway when the
    // nose comes up 15 degrees for take-off.
    auto* fuselage = go->AddComponent<BoxCollider>();
    fuselage->SetSize(def.fuselage);
    fuselage->SetCenter({0.0f, 0.2f, 0.5f});
    auto* wing = go->AddComponent<BoxCollider>();
    wing->SetSize(def.wing);
    wing->SetCenter({0.0f, 0.3f, 0.5f});
    return go->AddComponent<FlightController>();
}

}  // namespace bv
