#pragma once
// Shows which game speed is running: the speed button of the current time scale is lit, the
// others plain. Resuming from the pause panel puts the game back to normal speed, and the
// lit button says so.

#include <array>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bv {

class Image;

class GameSpeedDisplay : public Behaviour {
public:
    /// The buttons' pictures and the time scale each sets, in the same order.
    std::array<Ref<Image>, 3> buttons;
    std::array<float, 3> speeds{1.0f, 1.5f, 2.0f};
    Color plain;
    Color lit;

    void LateUpdate() override;
};

}  // namespace bv
