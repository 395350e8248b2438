#pragma once
// The physical part of an aircraft in one call: an object with a Rigidbody set up the way
// FlightController wants it (no drag of its own), a fuselage and a wing collider that stay
// clear of the runway while the aircraft sits or rotates on its wheels, and the controller.
// Meshes, pilots, sounds and game components are added by the caller.

#include <string>

#include "platform/math/math.h"

namespace bv {

class FlightController;
class GameObject;

struct AircraftDef {
    std::string name = "Aircraft";
    GameObject* parent = nullptr;
    Vector3 position;
    Quaternion rotation = Quaternion::Identity();
    float mass = 1000.0f;
    /// Fuselage box (width, height, length) and wing box (span, thickness, chord), centred
    /// a little above the object's origin, which sits about 1.4 m over the runway at rest.
    Vector3 fuselage{1.6f, 1.2f, 8.0f};
    Vector3 wing{11.0f, 0.25f, 2.2f};
};

/// Builds the object (woken at once when made outside a template) and returns its
/// controller.
FlightController* BuildAircraft(const AircraftDef& def);

}  // namespace bv
