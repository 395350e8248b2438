#pragma once
// An intro's aircraft on a flown line: it follows a smooth curve through `points` at
// `speed`, nose along the curve and banked into its turns, and flies straight on past the
// last point.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/math.h"

namespace bv {

class FlightPath : public Behaviour {
public:
    static constexpr float kMaxBank = 60.0f;

    /// The curve passes through every point, in order (two at least).
    std::vector<Vector3> points;
    /// Units per second of game time.
    float speed = 40.0f;
    /// Degrees of bank for each degree per second of turn.
    float bankPerTurn = 0.5f;
    /// How far along the curve the flight begins.
    float startDistance = 0.0f;

    void Start() override;
    void Update() override;

    /// Length of the curve from the first point to the last.
    float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    /// The point `distance` along the curve (beyond its ends, straight on).
    Vector3 PositionAt(float distance) const;
    Vector3 DirectionAt(float distance) const;

private:
    void Measure();
    /// The point `distance` along the curve, held within its ends.
    Vector3 Along(float distance) const;
    void Place(float dt);

    std::vector<Vector3> samples_;
    std::vector<float> lengths_;
    float travelled_ = 0.0f;
    float heading_ = 0.0f;
    float bank_ = 0.0f;
};

}  // namespace bv
