#include "platform/aircraft/flight_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"

namespace bv {
namespace {

// Far enough for any city; over open sea the rays find nothing and sea level counts.
constexpr float kAltitudeRayLength = 5000.0f;
// Own colliders (wings, wheels on children) are stepped past, a few at most.
constexpr int kOwnHitsSkipped = 4;
constexpr float kSkipMargin = 0.01f;
// How much further than the wheels' reach the middle probe looks, so a wheel over a
// slope or a step still finds its ground.
constexpr float kWheelProbeSlack = 2.0f;

// Nearest hit along a ray that is not part of `self`.
bool CastPast(const Rigidbody* self, Vector3 origin, Vector3 dir, float length, RaycastHit& hit) {
    float travelled = 0.0f;
    for (int i = 0; i <= kOwnHitsSkipped; ++i) {
        if (!Physics::Raycast(origin, dir, length - travelled, &hit)) return false;
        if (!self || hit.rigidbody != self) {
            hit.distance += travelled;
            return true;
        }
        float step = hit.distance + kSkipMargin;
        travelled += step;
        origin += dir * step;
    }
    return false;
}

}  // namespace

void FlightController::Awake() {
    body_ = GetGameObject()->GetComponent<Rigidbody>();
    CameraAnchor();
}

Transform* FlightController::CameraAnchor() {
    if (Transform* t = anchor_.Get()) return t;
    GameObject* anchor = GetGameObject()->FindChild(kCameraAnchorName);
    if (!anchor) {
        anchor = GameObject::Create(kCameraAnchorName, GetGameObject());
        anchor->GetTransform().SetLocalPosition(cameraAnchorOffset);
    }
    anchor_ = &anchor->GetTransform();
    return anchor_.Get();
}

void FlightController::Start() {
    if (onBeforeStart) onBeforeStart(*this);
    if (!body_) body_ = GetGameObject()->GetComponent<Rigidbody>();
    contacts_.resize(wheelMounts.size());
}

void FlightController::play_particless() {
    GameObject* child = GetGameObject()->Child(0);
    if (auto* effect = child ? child->GetComponent<ParticleSystem>() : nullptr) effect->Play();
}

void FlightController::Move(float roll, float pitch, float yaw, float throttleInput,
                            bool airBrakes) {
    if (model_.Immobilized()) return;
    // A broken axis (a NaN from a joystick of no size, say) would wreck the aircraft for
    // good: it reads as a centred stick, and the throttle stays where it was.
    const bool finite = std::isfinite(roll) && std::isfinite(pitch) && std::isfinite(yaw) &&
                        std::isfinite(throttleInput);
    if (!finite && !reportedBadInput_) {
        reportedBadInput_ = true;
        Log::Error("FlightController on \"" + GetGameObject()->Name() +
                   "\": an input is not a finite number; it reads as centred");
    }
    auto centred = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    inputs_ = {centred(roll), centred(pitch), centred(yaw),
               std::isfinite(throttleInput) ? throttleInput : inputs_.throttle, airBrakes};
}

void FlightController::Immobilize() {
    model_.Immobilize();
    inputs_ = {};
}

FlightBody FlightController::BodyState() const {
    const Transform& t = GetTransform();
    FlightBody b{t.Position(), t.Rotation(), {}, {}};
    if (Rigidbody* rb = body_.Get()) {
        b.velocity = rb->Velocity();
        b.angularVelocity = rb->AngularVelocity();
    }
    return b;
}

float FlightController::ForwardSpeed() const {
    Rigidbody* rb = body_.Get();
    return rb ? Vector3::Dot(rb->Velocity(), GetTransform().Forward()) : 0.0f;
}

float FlightController::Altitude() const {
    Vector3 p = GetTransform().Position();
    RaycastHit hit;
    if (CastPast(body_.Get(), p, Vector3::Down(), kAltitudeRayLength, hit)) return hit.distance;
    return p.y;
}

void FlightController::CastWheels() {
    const Transform& t = GetTransform();
    const Vector3 down = t.Rotation() * Vector3::Down();
    const float reach = tuning.suspensionLength;
    contacts_.resize(wheelMounts.size());
    for (WheelContact& c : contacts_) c.hit = false;
    // One ray from the middle first: in flight nothing is near, and the wheels' own rays
    // (the costly part of a step) are skipped.
    float deepest = 0.0f;
    for (const Vector3& m : wheelMounts) deepest = std::max(deepest, -m.y);
    RaycastHit probe;
    if (!CastPast(body_.Get(), t.Position(), down, deepest + reach + kWheelProbeSlack, probe))
        return;
    for (size_t i = 0; i < wheelMounts.size(); ++i) {
        WheelContact& c = contacts_[i];
        c.mount = t.TransformPoint(wheelMounts[i]);
        RaycastHit hit;
        c.hit = CastPast(body_.Get(), c.mount, down, reach, hit);
        c.distance = c.hit ? hit.distance : reach;
        c.normal = c.hit ? hit.normal : Vector3::Up();
    }
}

void FlightController::FixedUpdate() {
    Rigidbody* rb = body_.Get();
    if (!rb || rb->IsKinematic()) return;
    CastWheels();
    float gravity = rb->UseGravity() ? Physics::gravity.Magnitude() : 0.0f;
    // The model flies the tuning set on the controller: the level's engine among it.
    model_.tuning = tuning;
    FlightStepResult r =
        model_.Step(BodyState(), inputs_, contacts_, gravity, Time::FixedDeltaTime());
    grounded_ = r.grounded;
    rb->SetVelocity(r.velocity);
    rb->SetAngularVelocity(r.angularVelocity);
}

}  // namespace bv
