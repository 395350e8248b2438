#pragma once
// The garage's ten aircraft as templates. Each is a rigid body with colliders and the flight
// controller, the player's input, the computer pilot (switched off on the player's copy),
// the landing component with its fire effect and propeller hubs, three particle effects as
// children 0 to 2 (two smoke trails, then the water shower) and the chase camera's anchor.
// The player's copy also carries the zone sensor, the child the task zones know as "Player".
// The body is one merged low-poly mesh; the propellers are their own objects, as they turn.

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bv::scenes {

enum class AircraftKind : uint8_t { TwinProp, QuadProp, Jet };

struct AircraftInfo {
    std::string_view name;
    AircraftKind kind;
};

inline constexpr int kAircraftCount = 10;

/// Names and kinds in garage order.
const std::array<AircraftInfo, kAircraftCount>& AircraftList();

/// The template the player flies, for garage index 0..9.
Template PlayerAircraft(int index);

/// The aircraft as a model only, for the intros: children 0 to 2 the effects, then the
/// body with its propeller hubs; no body, colliders or controls.
Template AircraftModel(int index);

/// A computer-flown copy flying `route`: the same aircraft with the route pilot and no player
/// input or landing rules. It is not tagged "plane", so rings and pads ignore it.
Template AiAircraft(int index, std::vector<Ref<Transform>> route);

/// Names of the first children of every aircraft.
inline constexpr std::string_view kSmokeLeftName = "Smoke Left";
inline constexpr std::string_view kSmokeRightName = "Smoke Right";
inline constexpr std::string_view kShowerName = "Water Shower";
inline constexpr std::string_view kFireName = "Fire";
inline constexpr std::string_view kBodyName = "Body";
/// The player's copy carries its zone sensor last: the child tagged "Player".
inline constexpr std::string_view kSensorName = "Zone Sensor";
/// The computer-flown aircraft's tag: rings and pads do not answer to it.

}  // namespace bv::scenes
