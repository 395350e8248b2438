#pragma once
// The low-poly look of the ten aircraft: one merged body mesh each, a blade mesh for the
// propellers and where the propeller hubs sit. Axes as the aircraft's: +Z the nose, +Y up,
// +X the right wing; the origin rides about 1.4 m above the runway on the wheels.

#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "scenes/aircraft_templates.h"

namespace bv::scenes {

struct AircraftLook {
    std::shared_ptr<Mesh> body;
    std::shared_ptr<Mesh> propeller;
    /// Hub positions in the aircraft's space: two or four for propeller aircraft.
    std::vector<Vector3> hubs;
    /// Jet nozzles (for the smoke trails) or wing tips, left then right.
    Vector3 smokeLeft;
    Vector3 smokeRight;
    /// Collider sizes for the physical body (fuselage: width, height, length; wing: span,
    /// thickness, chord) and the mass.
    Vector3 fuselage;
    Vector3 wing;
    float mass = 1000.0f;
};

/// The look of garage aircraft `index` (0..9), built once and shared.
const AircraftLook& LookOf(int index);

}  // namespace bv::scenes
