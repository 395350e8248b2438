#pragma once
// Something a canvas draws: the shared part of texts and images.

#include "platform/core/behaviour.h"
#include "platform/math/math.h"

namespace bv {

class Graphic : public Behaviour {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    /// Whether a finger on this graphic hits it (and the control it belongs to). A hit
    /// graphic also shields whatever lies below it, as a panel shields the game behind.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

protected:
    explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

private:
    Color color_ = Color::White();
    bool raycastTarget_;
};

}  // namespace bv
