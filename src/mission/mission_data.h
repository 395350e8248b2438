#pragma once
// Sits on every mission template: where the aircraft is created and which checkpoint chain
// (if any) the mission flies.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bv {

class CheckPoint;

class MissionData : public Behaviour {
public:
    /// Spawn point: the aircraft starts at its world position and rotation.
    Ref<Transform> Position;
    /// The mission's checkpoint chain; empty for a mission without one.
    Ref<CheckPoint> checkPointObj;
};

}  // namespace bv
