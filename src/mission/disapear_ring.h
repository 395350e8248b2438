#pragma once
// A plain checkpoint ring: it vanishes, children and all, when the aircraft flies through.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace bv {

class disapearRing : public Behaviour {
public:
    /// Only bodies with this tag take the ring away.

    /// Set once any ring has been flown through; reset whenever a ring starts.
    static inline bool collected = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    /// The rule for a body that entered the ring.
    void BodyEntered(GameObject& body);
};

}  // namespace bv
