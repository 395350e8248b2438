/*
 * Flies an object along a curve by distance travelled, so its speed does not depend on how the
 * points are spaced. Start calls Measure to turn the points into samples with running lengths, and
 * the position and direction lookups read those tables. Each Update adds distance and calls Place,
 * which sets position, heading and bank together. Points changed after Start have no effect until
 * Measure runs again.
 */
#include "cutscenes/flight_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/time/time.h"

namespace bv {
namespace {

/// Samples of the curve between two points: enough that the polyline reads as a curve.
constexpr int kSteps = 24;
/// How quickly the bank follows the turn (per second).
constexpr float kBankEase = 3.0f;

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 just shape the tangents, so neighbouring pieces
// join smoothly.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

float HeadingOf(Vector3 d) { return std::atan2(d.x, d.z) * kRad2Deg; }

}  // namespace

void FlightPath::Measure() {
    samples_.clear();
    lengths_.clear();
    const size_t n = points.size();
    if (n == 0) return;
    if (n == 1) {
        samples_.push_back(points[0]);
        lengths_.push_back(0.0f);
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // The end pieces have no outer neighbour, so the first or last point is used twice.
        const Vector3 p0 = points[i == 0 ? 0 : i - 1], p1 = points[i], p2 = points[i + 1];
        const Vector3 p3 = points[std::min(i + 2, n - 1)];
        // Later pieces skip step 0, which would repeat the joint: three points give 25 + 24 = 49
        // samples.
        for (int s = i == 0 ? 0 : 1; s <= kSteps; ++s)
            samples_.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / kSteps));
    }
    lengths_.push_back(0.0f);
    for (size_t i = 1; i < samples_.size(); ++i)
        lengths_.push_back(lengths_.back() + Vector3::Distance(samples_[i - 1], samples_[i]));
}

// Needs at least two samples, which both callers check first.
Vector3 FlightPath::Along(float distance) const {
    const float d = std::clamp(distance, 0.0f, Length());
    // Finds the first sample beyond d. With lengths 0, 10 and 20, d = 15 lands halfway between the
    // last two; d = 20 finds none and is clamped to the last span.
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    const size_t i =
        std::clamp<size_t>(static_cast<size_t>(it - lengths_.begin()), 1, samples_.size() - 1);
    const float span = lengths_[i] - lengths_[i - 1];
    const float t = span > 0.0f ? std::clamp((d - lengths_[i - 1]) / span, 0.0f, 1.0f) : 0.0f;
    return Vector3::Lerp(samples_[i - 1], samples_[i], t);
}

Vector3 FlightPath::PositionAt(float distance) const {
    if (samples_.empty()) return {};
    if (samples_.size() == 1) return samples_[0];
    if (distance < 0.0f) return samples_.front() + DirectionAt(0.0f) * distance;
    if (distance > Length()) return samples_.back() + DirectionAt(Length()) * (distance - Length());
    return Along(distance);
}

Vector3 FlightPath::DirectionAt(float distance) const {
    if (samples_.size() < 2) return Vector3::Forward();
    const float d = std::clamp(distance, 0.0f, Length());
    // Takes the chord from one unit behind to one unit ahead, cut short at the curve's ends.
    const float a = std::max(0.0f, d - 1.0f), b = std::min(Length(), d + 1.0f);
    const Vector3 n = (Along(b) - Along(a)).Normalized();
    // Points that coincide give no direction, so forward stands in.
    return n == Vector3::Zero() ? Vector3::Forward() : n;
}

void FlightPath::Start() {
    Measure();
    travelled_ = startDistance;
    heading_ = HeadingOf(DirectionAt(travelled_));
    Place(0.0f);
}

void FlightPath::Update() {
    const float dt = Time::DeltaTime();
    travelled_ += speed * dt;
    Place(dt);
}

void FlightPath::Place(float dt) {
    const Vector3 dir = DirectionAt(travelled_);
    const float heading = HeadingOf(dir);
    // Skips the division by zero when time stands still, and in the call from Start.
    if (dt > 0.0f) {
        // DeltaAngle takes the short way round, so 179 to -179 degrees counts as a turn of 2.
        const float turnRate = mathf::DeltaAngle(heading_, heading) / dt;
        // A turn of 40 degrees a second at 0.5 asks for a bank of -20.
        const float goal = std::clamp(-turnRate * bankPerTurn, -kMaxBank, kMaxBank);
        // The cap at 1 keeps a frame longer than a third of a second from overshooting the goal.
        bank_ += (goal - bank_) * std::min(1.0f, kBankEase * dt);
    }
    heading_ = heading;
    GetTransform().SetPositionAndRotation(
        PositionAt(travelled_),
        Quaternion::LookRotation(dir, Vector3::Up()) * Quaternion::Euler(0.0f, 0.0f, bank_));
}

}  // namespace bv
