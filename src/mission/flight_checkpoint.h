#pragma once
// An animated two-ring gate. It waits small and still, grows its inner ring and starts the
// rings counter-rotating when it becomes the gate to fly through, and holds for a moment
// before shrinking away once it is done with. The scene's event wiring moves it between
// states; nothing in the mission rules does.

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

namespace bv {

class FlightCheckpoint : public Behaviour {
public:
    enum class State { Inactive = 0, Active = 1, Disabled = 2 };

    /// Scale of the inner ring while the gate waits.
    static constexpr float DefaultInnerRigScale = 0.55f;
    /// How fast `anim` falls per second during a change: a change takes 1.2 s.
    static constexpr float StateChangeAnimSpeed = 0.8333333f;
    /// Seconds a finished gate keeps its size before it shrinks.
    static constexpr float WaitTimeBeforeDisable = 1.0f;
    /// Degrees per second of each ring while the gate is the one to fly through.
    static constexpr float RotationSpeed = 45.0f;
    /// Base local scale of the gate and its rings.
    static constexpr Vector3 NonUniformScale{1.0f, 1.0f, 1.01f};
    /// Colour of the heading line in the development view.
    static constexpr Color GizmoColor{1.0f, 0.5f, 0.0f, 1.0f};
    /// Length of that line.
    static constexpr float kGizmoLength = 200.0f;

    struct GizmoLine {
        Vector3 from;
        Vector3 to;
        Color color;
    };

    /// Set in the scene; nothing reads it.
    int Id = 0;
    Ref<Transform> OuterRing;
    Ref<Transform> InnerRing;

    void Update() override;

    /// `reset`: back to waiting at base size. Otherwise one state on (Inactive, Active,
    /// Disabled); a disabled gate stays disabled.
    void SetNextState(bool reset);

    State CurrentState() const { return crtState; }
    float Anim() const { return anim; }
    /// The development view's heading line: 200 units along the gate's forward axis.
    GizmoLine Gizmo() const;

private:
    void UpdateActive(float dt);
    void UpdateDisabled(float dt);

    State crtState = State::Inactive;
    /// Change progress: counts down from 1 toward 0 (and below).
    float anim = 0.0f;
};

}  // namespace bv
