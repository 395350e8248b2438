#pragma once
// Levels that open without a message of their own (21 and above) would leave a new player
// guessing what to do: shortly after the start, the mission's task goes on the next-mission
// banner, beside the level's own messages and never in their place.

#include "platform/core/behaviour.h"

namespace bv {

class ObjectiveLine : public Behaviour {
public:
    /// Seconds after the start.
    float delay = 1.5f;
    void Start() override;
    void Show();
};

}  // namespace bv
