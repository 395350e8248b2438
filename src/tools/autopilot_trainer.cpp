// The autopilot on the first level's own controls: the throttle slider, yaw and the brake,
// as the tutorial teaches them. The trainer flies its own nose and wings; the pilot sets
// the climb through the speed (over the take-off speed the trainer climbs, under it it
// sinks) and turns on yaw.

#include <algorithm>
#include <cmath>

#include "mission/check_point.h"
#include "mission/park_plane.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"
#include "scenes/mission_routes.h"
#include "scenes/world_layout.h"
#include "tools/autopilot.h"

namespace bv::tools {

using namespace scenes;
namespace {

/// Height over the ground at which the climb-out ends and the rings begin.
constexpr float kTrainerClimbOut = 15.0f;
/// Degrees of heading error per full yaw input.
constexpr float kYawPerDegree = 1.0f / 25.0f;
/// How far ahead along a ring's axis (or the runway's centre line) the pilot aims, metres.
constexpr float kLineAhead = 130.0f;
/// How far past a ring's middle the aim may go, so the path crosses square to it.
constexpr float kPastRing = 40.0f;
/// The glide onto the pad: its angle, and where on the paving the wheels should touch.
constexpr float kTrainerGlideDegrees = 3.0f;
constexpr float kTrainerTouchdownAlong = 200.0f;
/// Height of the aircraft's origin over the paving when its wheels touch.
constexpr float kTrainerRideHeight = 1.4f;
/// Below this height over the paving the throttle is closed for the touchdown.
constexpr float kTrainerFlareHeight = 4.0f;
/// Speed error (m/s) past which the brake helps the throttle slow down in the air.
constexpr float kTrainerBrakeOver = 12.0f;

float HeadingDeg(Vector3 v) { return std::atan2(v.x, v.z) * kRad2Deg; }

}  // namespace

void Autopilot::FlyTrainer(GameObject& plane, Command& c) {
    auto* flight = flight_.Get();
    if (!flight) return;
    if (phase_ == Phase::Takeoff) {
        // Full throttle down the runway: past the take-off speed the trainer lifts its own
        // nose.
        c.throttle = 1.0f;
        TrainerHeading(route_->spawn.heading * kDeg2Rad, c);
        if (!flight->Grounded() && flight->Altitude() > kTrainerClimbOut) phase_ = Phase::Route;
        return;
    }
    if (phase_ == Phase::Route) {
        auto* park = park_.Get();
        CheckPoint* chain = park ? park->checkPointObj.Get() : nullptr;
        const size_t next = chain ? static_cast<size_t>(CheckPoint::CheckPointCounter) : 0;
        GameObject* ring =
            chain && next < route_->rings.size() && next < chain->checkPointObjects.size()
                ? chain->checkPointObjects[next].Get()
                : nullptr;
        ringsPassed_ = static_cast<int>(next);
        if (ring) {
            TrainerRing(plane, *ring, c);
            return;
        }
        if (route_->target != RouteTarget::Pad) {
            // Free of rings, off to the finish gate or the task zone.
            Vector3 pos = plane.GetTransform().Position();
            Vector3 to = route_->FinishPoint(WorldLayout::City()) - pos;
            TrainerHeading(std::atan2(to.x, to.z), c);
            TrainerClimb(TrainerClimbTo(pos.y + to.y, std::hypot(to.x, to.z)), c);
            return;
        }
        phase_ = Phase::Final;
    }
    TrainerLanding(plane, c);
}

void Autopilot::TrainerRing(GameObject& plane, GameObject& ring, Command& c) {
    // Onto the ring's axis some way ahead, then along it through the middle.
    const Transform& rt = ring.GetTransform();
    const Vector3 centre = rt.Position();
    const Vector3 facing = rt.Rotation() * Vector3::Forward();
    const Vector3 pos = plane.GetTransform().Position();
    const float along = Vector3::Dot(pos - centre, facing);
    const Vector3 aim = centre + facing * std::min(along + kLineAhead, kPastRing);
    TrainerHeading(std::atan2(aim.x - pos.x, aim.z - pos.z), c);
    const float clear = ClearHeight(pos, body_.Get()->Velocity(), aim);
    const Vector3 to = centre - pos;
    TrainerClimb(TrainerClimbTo(std::max(centre.y, clear), std::hypot(to.x, to.z)), c);
}

void Autopilot::TrainerLanding(GameObject& plane, Command& c) {
    const WorldLayout& world = WorldLayout::City();
    const RunwayEnd pad = route_->PadEnd(world);
    const Vector3 dir = pad.Direction();
    const Vector3 threshold = pad.Threshold();
    const Vector3 pos = plane.GetTransform().Position();
    const float along = Vector3::Dot(pos - threshold, dir);
    const float height = pos.y - threshold.y - kTrainerRideHeight;
    auto* flight = flight_.Get();

    if (flight->Grounded() && along > 0.0f) phase_ = Phase::Rollout;
    // Down the centre line, from well out on the approach to the stop.
    const Vector3 aim = threshold + dir * (std::max(along, 0.0f) + kLineAhead);
    TrainerHeading(std::atan2(aim.x - pos.x, aim.z - pos.z), c);
    if (phase_ == Phase::Rollout) {
        c.throttle = 0.0f;
        c.brake = true;
        return;
    }
    if (height < kTrainerFlareHeight && along > 0.0f) {
        // Over the paving: throttle closed, the trainer settles by itself.
        c.throttle = 0.0f;
        return;
    }
    // The glide path to the touchdown point, and back onto it from above or below.
    const float toTouchdown = kTrainerTouchdownAlong - along;
    const float glide = kTrainerGlideDegrees * kDeg2Rad;
    const float pathHeight = std::max(0.0f, toTouchdown * std::tan(glide));
    TrainerClimb(-glide + TrainerClimbTo(pathHeight + pos.y - height, kLineAhead * 2.0f) * 0.5f, c);
}

void Autopilot::TrainerHeading(float heading, Command& c) {
    const Vector3 vel = body_.Get()->Velocity();
    const Vector3 nose = plane_.Get()->GetTransform().Forward();
    const Vector3 path = vel.Magnitude() > 20.0f ? vel : nose;
    const float err = mathf::DeltaAngle(HeadingDeg(path), heading * kRad2Deg);
    c.yaw = std::clamp(err * kYawPerDegree, -1.0f, 1.0f);
}

float Autopilot::TrainerClimbTo(float height, float distance) const {
    const float dy = height - plane_.Get()->GetTransform().Position().y;
    const TrainerHandling& trainer = flight_.Get()->tuning.trainer;
    return std::clamp(std::atan2(dy, std::max(distance, 150.0f)), -trainer.maxSink,
                      trainer.maxClimb);
}

void Autopilot::TrainerClimb(float climb, Command& c) {
    auto* flight = flight_.Get();
    const FlightTuning& tuning = flight->tuning;
    const TrainerHandling& trainer = tuning.trainer;
    const Vector3 vel = body_.Get()->Velocity();
    const float speed = flight->ForwardSpeed();
    const float climbNow =
        std::asin(std::clamp(vel.y / std::max(vel.Magnitude(), 1.0f), -1.0f, 1.0f));
    // The trainer climbs in proportion to its speed over the take-off speed: ask for the
    // speed of the wanted climb, a little more while the path lags behind it.
    const float lead = climb + (climb - climbNow) * 0.5f;
    const float wanted = std::clamp(
        tuning.liftSpeed + lead / std::max(trainer.climbPerSpeed, 1e-3f), tuning.liftSpeed - 4.0f,
        tuning.liftSpeed + trainer.maxClimb / std::max(trainer.climbPerSpeed, 1e-3f));
    const float err = wanted - speed;
    trainerTrim_ = mathf::Clamp01(trainerTrim_ + err * 0.02f * Time::DeltaTime());
    c.throttle = mathf::Clamp01(trainerTrim_ + err * 0.12f);
    c.brake = err < -kTrainerBrakeOver;
}

}  // namespace bv::tools
