#include "tools/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cutscenes/cutscene_names.h"
#include "mission/check_point.h"
#include "mission/game_manager.h"
#include "mission/mission_names.h"
#include "mission/park_plane.h"
#include "mission/route_pilot.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/aircraft/pilot_input.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/storage/prefs.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scrollbar.h"
#include "scenes/aircraft_templates.h"
#include "scenes/mission_routes.h"
#include "scenes/mission_templates.h"
#include "scenes/world_builder.h"
#include "state/level_table.h"
#include "state/saved_keys.h"
#include "state/saved_level.h"

namespace bv::tools {

using namespace scenes;
namespace {

/// How far along the route ahead of its aircraft an escort flies, how hard it closes the
/// difference (m/s per metre) and the slowest it flies.
constexpr float kEscortLead = 160.0f;
constexpr float kEscortPull = 0.35f;
constexpr float kEscortSlowest = 52.0f;
/// An escort that has fallen behind may fly this fast to catch up: the escorted aircraft
/// cuts the corners of its route.
constexpr float kEscortFastest = 165.0f;
/// Within these distances of the other aircraft the pilot climbs over it.
constexpr float kKeepClear = 160.0f;
constexpr float kEscortKeepClear = 90.0f;

constexpr float kDeg = kDeg2Rad;
/// Height of the aircraft's origin over the paving when its wheels touch.
constexpr float kRideHeight = 1.4f;
/// Height above the ground at which the climb-out ends and the route begins.
constexpr float kClimbOutHeight = 30.0f;
constexpr float kGlideDegrees = 3.2f;
/// Where to aim the wheels on a pad, metres past its threshold.
constexpr float kTouchdownAlong = 230.0f;
constexpr float kRoofTouchdownAlong = 60.0f;
/// Room kept above roofs and hills between rings.
constexpr float kClearanceOverRoofs = 22.0f;

float Wrap(float radians) {
    while (radians > kPi) radians -= 2.0f * kPi;
    while (radians < -kPi) radians += 2.0f * kPi;
    return radians;
}

float Heading(Vector3 v) { return std::atan2(v.x, v.z); }

}  // namespace

std::string MissionOutcome::Describe(int level, int aircraft) const {
    char buf[200];
    if (levelSelect) {
        std::snprintf(
            buf, sizeof buf,
            "level %d aircraft %d: landed on the free pad, level select open, time %.2f s", level,
            aircraft, seconds);
    } else if (!finished) {
        std::snprintf(buf, sizeof buf, "level %d aircraft %d: unfinished after %.2f s", level,
                      aircraft, seconds);
    } else {
        std::snprintf(buf, sizeof buf,
                      "level %d aircraft %d: %s, stars %d, time %.2f s, coins %d, fuel left %.0f%%",
                      level, aircraft, success ? "mission complete" : "mission failed", stars,
                      seconds, coins, fuel * 100.0f);
    }
    return buf;
}

void Autopilot::Start() {
    int level = std::clamp(levels::SavedLevel(levels::SavedLevelRead::kMission),
                           levels::kFirstLevel, levels::kLastLevel);
    route_ = FindRoute(level);
    escort_ = levels::Is(level, levels::Kind::Escort);
    // A race to a finish gate is flown flat out; an escort keeps the president's pace.
    if (route_ && route_->target == RouteTarget::EndPoint && !escort_) cruiseSpeed = raceSpeed;
    coinsAtStart_ = Prefs::GetInt(keys::kCoins, 0);
}

MissionOutcome Autopilot::Outcome() const {
    MissionOutcome out;
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return out;
    out.seconds = gm->GetTimer();
    bool won = gm->MC_Panel && gm->MC_Panel->ActiveSelf();
    bool lost = gm->MF_Panel && gm->MF_Panel->ActiveSelf();
    out.levelSelect = gm->level_select && gm->level_select->ActiveSelf();
    out.finished = won || lost || out.levelSelect;
    out.success = won;
    for (int i = 0; i < 3; ++i) {
        const Ref<GameObject>& s = gm->Stars[static_cast<size_t>(i)];
        if (won && s && s->ActiveSelf()) out.stars = i + 1;
    }
    out.coins = Prefs::GetInt(keys::kCoins, 0) - coinsAtStart_;
    out.fuel =
        fuelAtEnd_ >= 0.0f ? fuelAtEnd_ : (gm->fill_Image ? gm->fill_Image->FillAmount() : 0.0f);
    return out;
}

void Autopilot::NoteOutcome() {
    GameManager* gm = GameManager::Instance.Get();
    if (fuelAtEnd_ < 0.0f && gm && gm->fill_Image) fuelAtEnd_ = gm->fill_Image->FillAmount();
}

void Autopilot::Update() {
    GameManager* gm = GameManager::Instance.Get();
    GameObject* plane = gm ? gm->CurrentPlane.Get() : nullptr;
    if (!gm || !plane || !route_) return;
    if (plane != plane_.Get()) {
        plane_ = plane;
        flight_ = plane->GetComponent<FlightController>();
        body_ = plane->GetComponent<Rigidbody>();
        park_ = plane->GetComponent<parkPlane>();
    }
    if (!flight_ || !body_) return;
    if (route_->opponent && !opponent_) opponent_ = GameObject::FindWithTag(mission::kOpponentTag);
    Command c;
    bool landedFree = gm->level_select && gm->level_select->ActiveSelf();
    if (!gm->GetMissionContinue() || landedFree) {
        NoteOutcome();
        phase_ = Phase::Done;
        c.brake = true;
    } else if (inputs == AutopilotInputs::Trainer) {
        FlyTrainer(*plane, c);
    } else {
        Fly(*plane, c);
    }
    Apply(c);
    if (traceEvery > 0.0f && (Time::GameTime() >= nextTrace_ || phase_ != lastPhase_)) {
        nextTrace_ = Time::GameTime() + traceEvery;
        lastPhase_ = phase_;
        Vector3 p = plane->GetTransform().Position();
        auto* flight = flight_.Get();
        char line[240];
        std::snprintf(
            line, sizeof line,
            "autopilot: t=%.1f phase=%d rings=%d pos=(%.0f, %.0f, %.0f) speed=%.0f alt=%.0f "
            "roll=%.2f pitch=%.2f thr=%.2f bank=%.0f nose=%.0f other=%.0f wp=%d ospeed=%.0f",
            gm->GetTimer(), static_cast<int>(phase_), ringsPassed_, p.x, p.y, p.z,
            flight ? flight->ForwardSpeed() : 0.0f, flight ? flight->Altitude() : 0.0f, c.roll,
            c.pitch, c.throttle,
            std::atan2(-(plane->GetTransform().Rotation() * Vector3::Right()).y,
                       (plane->GetTransform().Rotation() * Vector3::Up()).y) *
                kRad2Deg,
            std::asin(std::clamp((plane->GetTransform().Rotation() * Vector3::Forward()).y, -1.0f,
                                 1.0f)) *
                kRad2Deg,
            opponent_ ? Vector3::Distance(opponent_->GetTransform().Position(), p) : -1.0f,
            OpponentWaypoint(),
            opponent_ && opponent_->GetComponent<Rigidbody>()
                ? opponent_->GetComponent<Rigidbody>()->Velocity().Magnitude()
                : -1.0f);
        Log::Info(line);
    }
}

void Autopilot::Apply(const Command& c) {
    if (inputs == AutopilotInputs::All) {
        Input::SetAxis(PilotInput::kRollAxis, std::clamp(c.roll, -1.0f, 1.0f));
        Input::SetAxis(PilotInput::kPitchAxis, std::clamp(c.pitch, -1.0f, 1.0f));
    }
    Input::SetAxis(PilotInput::kYawAxis, std::clamp(c.yaw, -1.0f, 1.0f));
    Input::SetAxis(PilotInput::kBrakeAxis, c.brake ? 1.0f : 0.0f);
    GameManager* gm = GameManager::Instance.Get();
    if (Scrollbar* throttle = gm ? gm->throttle.Get() : nullptr)
        throttle->SetValue(mathf::Clamp01(c.throttle));
}

void Autopilot::Fly(GameObject& plane, Command& c) {
    auto* flight = flight_.Get();
    auto* park = park_.Get();
    if (!flight) return;
    const Transform& t = plane.GetTransform();
    Vector3 nose = t.Rotation() * Vector3::Forward();

    keepClear_ = true;
    if (phase_ == Phase::Takeoff) {
        // Full power down the centre line; rotate at lift-off speed, climb straight ahead.
        c.throttle = 1.0f;
        float runwayHeading = route_->spawn.heading * kDeg;
        float err = Wrap(runwayHeading - Heading(nose));
        c.yaw = err * 3.0f;
        if (flight->ForwardSpeed() > 44.0f) {
            Vector3 ahead =
                t.Position() +
                Vector3(std::sin(runwayHeading), 0.0f, std::cos(runwayHeading)) * 400.0f;
            ahead.y = t.Position().y + 60.0f;
            SteerTo(plane, ahead, c, 5.0f);
            c.throttle = 1.0f;
        }
        if (flight->Altitude() > kClimbOutHeight && !flight->Grounded()) phase_ = Phase::Route;
        return;
    }

    CheckPoint* chain = park ? park->checkPointObj.Get() : nullptr;
    int counter = chain ? CheckPoint::CheckPointCounter : static_cast<int>(route_->rings.size());
    // The president flies every ring, so his escort does too: the first ring still showing,
    // whatever the chain's count says (one pass can count twice and show two rings at once).
    if (escort_ && chain) counter = FirstOpenRing(*chain);
    if (counter != ringsPassed_) {
        ringsPassed_ = counter;
        approachSide_ = 1.0f;
        if (phase_ == Phase::GoAround) phase_ = Phase::Route;
    }
    if (phase_ == Phase::Route || phase_ == Phase::GoAround) {
        if (counter < static_cast<int>(route_->rings.size()) && chain &&
            counter < static_cast<int>(chain->checkPointObjects.size())) {
            if (GameObject* ring = chain->checkPointObjects[static_cast<size_t>(counter)].Get()) {
                FlyRing(plane, *ring, c);
                if (escort_) Pace(plane, c);
                Avoid(plane, c);
                return;
            }
        }
        switch (route_->target) {
            case RouteTarget::Pad:
                phase_ = Phase::Final;
                break;
            case RouteTarget::EndPoint:
                SteerTo(plane, route_->endPoint, c);
                HoldSpeed(plane, cruiseSpeed, c);
                if (escort_) Pace(plane, c);
                Avoid(plane, c);
                return;
            case RouteTarget::TaskZone:
                phase_ = Phase::Task;
                break;
        }
    }
    if (phase_ == Phase::Task) {
        // Circle well above the zone's roofs, inside its column, until the task button is usable.
        Vector3 over = route_->zoneCentre + Vector3(0.0f, kTaskHeight + 50.0f, 0.0f);
        SteerTo(plane, over, c, 45.0f);
        HoldSpeed(plane, approachSpeed + 10.0f, c);
        Avoid(plane, c);
        // Press the task button once a zone has made it usable, as a player would: the drop
        // over a flood zone, the water over a rescue zone.
        GameManager* gm = GameManager::Instance.Get();
        if (!saveButton_) saveButton_ = GameObject::FindWithTag(cutscenes::kSaveButtonTag);
        GameObject* buttons[] = {gm ? gm->box_btn.Get() : nullptr, saveButton_.Get()};
        for (GameObject* btn : buttons) {
            auto* button = btn ? btn->GetComponent<Button>() : nullptr;
            auto* image = btn ? btn->GetComponent<Image>() : nullptr;
            if (button && image && button->Enabled() && image->Enabled()) button->Press();
        }
        return;
    }
    FlyLanding(plane, c);
}

void Autopilot::FlyRing(GameObject& plane, GameObject& ring, Command& c) {
    const Transform& rt = ring.GetTransform();
    Vector3 centre = rt.Position();
    // Rings count from either side; after a miss the pilot may come back from the far one.
    Vector3 facing = rt.Rotation() * Vector3::Forward() * approachSide_;
    Vector3 pos = plane.GetTransform().Position();
    float along = Vector3::Dot(pos - centre, facing);
    if (phase_ == Phase::Route && along > 15.0f) {
        // Missed it: go back out along its axis and come in again, from whichever side
        // leaves room inside the map.
        phase_ = Phase::GoAround;
        const float edge = WorldLayout::kHalfExtent - 350.0f;
        auto inside = [&](Vector3 p) { return std::fabs(p.x) <= edge && std::fabs(p.z) <= edge; };
        Vector3 back = centre - facing * 900.0f;
        Vector3 ahead = centre + facing * 900.0f;
        if (!inside(back) && inside(ahead)) {
            approachSide_ = -approachSide_;
            back = ahead;
        }
        back.x = std::clamp(back.x, -edge, edge);
        back.z = std::clamp(back.z, -edge, edge);
        // Well above the roofs while coming round.
        back.y = std::max(centre.y, 120.0f);
        goAroundPoint_ = back;
    }
    facing = rt.Rotation() * Vector3::Forward() * approachSide_;
    along = Vector3::Dot(pos - centre, facing);
    if (phase_ == Phase::GoAround) {
        Vector3 to = goAroundPoint_ - pos;
        to.y = 0.0f;
        if (to.Magnitude() < 200.0f) {
            phase_ = Phase::Route;
        } else {
            SteerTo(plane, goAroundPoint_, c);
            HoldSpeed(plane, cruiseSpeed * 0.85f, c);
            return;
        }
    }
    // Straight at the middle when the ring can be met from here at a fair angle (its
    // opening still shows wide); otherwise curve onto its axis first.
    Vector3 vel0 = body_.Get()->Velocity();
    float offAxis = std::fabs(Wrap(Heading(facing) - Heading(vel0)));
    Vector3 aim = centre + facing * 40.0f;
    if (offAxis > 55.0f * kDeg && along < -260.0f)
        aim = centre + facing * std::max(along * 0.45f, -420.0f);
    aim.y = centre.y;
    SteerTo(plane, aim, c);
    // Slow down for sharp turns, as the warnings ask: how far the aircraft must still turn
    // to line up with this ring, and how far the way on turns after it.
    Vector3 vel = body_.Get()->Velocity();
    float now = std::fabs(Wrap(Heading(facing) - Heading(vel)));
    float after = std::fabs(Wrap(Heading(NextPoint(ringsPassed_ + 1) - centre) - Heading(facing)));
    float distance = Vector3::Distance(pos, centre);
    float sharp = std::max(now, distance < 600.0f ? after : 0.0f);
    float slow = std::clamp((sharp - 30.0f * kDeg) / (90.0f * kDeg), 0.0f, 1.0f);
    HoldSpeed(plane, cruiseSpeed + (turnSpeed - cruiseSpeed) * slow, c);
}

int Autopilot::FirstOpenRing(const CheckPoint& chain) const {
    const int rings = std::min(static_cast<int>(route_->rings.size()),
                               static_cast<int>(chain.checkPointObjects.size()));
    auto open = [](const GameObject* o) {
        return o && o->ActiveInHierarchy() && o->CompareTag(mission::kRingTag);
    };
    for (int i = 0; i < rings; ++i) {
        const GameObject* member = chain.checkPointObjects[static_cast<size_t>(i)].Get();
        if (!member || !member->ActiveInHierarchy()) continue;
        // A gate's ring is the trigger inside it; the gate itself stays up once flown.
        if (open(member)) return i;
        for (int k = 0; k < member->ChildCount(); ++k) {
            if (open(member->Child(k))) return i;
        }
    }
    return static_cast<int>(route_->rings.size());
}

Vector3 Autopilot::NextPoint(int index) const {
    if (index < static_cast<int>(route_->rings.size()))
        return route_->rings[static_cast<size_t>(index)].position;
    const WorldLayout& world = WorldLayout::City();
    if (route_->target == RouteTarget::Pad) return route_->PadEnd(world).Threshold();
    return route_->FinishPoint(world);
}

void Autopilot::FlyLanding(GameObject& plane, Command& c) {
    keepClear_ = false;
    const WorldLayout& world = WorldLayout::City();
    RunwayEnd pad = route_->PadEnd(world);
    const bool roof = pad.runway->name == WorldLayout::kHospitalRoof;
    const float touchdown =
        roof ? kRoofTouchdownAlong : std::min(kTouchdownAlong, pad.Length() * 0.3f);
    Vector3 dir = pad.Direction();
    Vector3 right = Vector3::Cross(Vector3::Up(), dir);
    Vector3 threshold = pad.Threshold();
    auto* body = body_.Get();
    auto* flight = flight_.Get();
    Vector3 pos = plane.GetTransform().Position();
    Vector3 vel = body->Velocity();
    float along = Vector3::Dot(pos - threshold, dir);
    float lateral = Vector3::Dot(pos - threshold, right);
    float height = pos.y - threshold.y - kRideHeight;
    float alignment = std::fabs(Wrap(Heading(dir) - Heading(vel)));

    if (flight->Grounded() && along > -5.0f) phase_ = Phase::Rollout;
    if (phase_ == Phase::Rollout) {
        // On the wheels: engine off, brakes on, hold the centre line.
        c.throttle = 0.0f;
        c.brake = true;
        // Above the lift-off speed the wings would carry it up again: keep the nose down.
        c.pitch = flight->ForwardSpeed() > 34.0f ? -0.25f : 0.0f;
        c.yaw = Wrap(Heading(dir) - Heading(plane.GetTransform().Rotation() * Vector3::Forward())) *
                    2.0f -
                lateral * 0.02f;
        return;
    }
    // After the chain's final ring the aircraft is close to the line and turns onto it; a
    // free flight may start anywhere.
    const bool fromChain = !route_->rings.empty();
    const float offLine = fromChain ? 80.0f * kDeg : 40.0f * kDeg;
    const float offSide = fromChain ? 250.0f : 120.0f;
    if (phase_ == Phase::Final && (alignment > offLine || std::fabs(lateral) > offSide)) {
        // Not lined up yet (the free flight starts anywhere): fly out to a gate on the
        // extended centre line first, then come in along it.
        phase_ = Phase::Circuit;
    }
    if (phase_ == Phase::Circuit) {
        // Out to a point wide of the line and well beyond the gate, then in through the
        // gate already heading for the threshold.
        Vector3 outbound = threshold - dir * 2400.0f + right * 700.0f + Vector3(0.0f, 120.0f, 0.0f);
        Vector3 gate = threshold - dir * 1100.0f + Vector3(0.0f, 70.0f, 0.0f);
        Vector3 target = circuitInbound_ ? gate : outbound;
        keepClear_ = true;
        SteerTo(plane, target, c, 45.0f);
        HoldSpeed(plane, approachSpeed + 25.0f, c);
        Avoid(plane, c);
        Vector3 to = target - pos;
        to.y = 0.0f;
        if (!circuitInbound_ && to.Magnitude() < 300.0f) circuitInbound_ = true;
        if (circuitInbound_ && to.Magnitude() < 250.0f && alignment < 30.0f * kDeg) {
            phase_ = Phase::Final;
            circuitInbound_ = false;
        }
        return;
    }
    const float flareHeight = roof ? 2.5f : 5.0f;
    if (phase_ == Phase::Final && height < flareHeight && along > -60.0f) phase_ = Phase::Flare;
    const float lookahead = std::max(120.0f, vel.Magnitude() * 3.0f);
    Vector3 aim = threshold + dir * (along + lookahead) - right * (lateral * 0.3f);
    float aheadToTouchdown = touchdown - (along + lookahead);
    float wantHeight = std::max(0.0f, aheadToTouchdown * std::tan(kGlideDegrees * kDeg));
    if (roof && along + lookahead < 0.0f) wantHeight = std::max(wantHeight, 8.0f);
    aim.y = threshold.y + kRideHeight + wantHeight;
    if (phase_ == Phase::Flare) {
        // Hold a gentle sink until the wheels touch.
        aim = threshold + dir * (along + lookahead) - right * (lateral * 0.3f);
        aim.y = pos.y - lookahead * (roof ? 0.05f : 0.03f);
        SteerTo(plane, aim, c, 5.0f);
        c.throttle = 0.0f;
        c.brake = true;
        return;
    }
    SteerTo(plane, aim, c, 30.0f);
    float target = roof ? roofApproachSpeed : approachSpeed;
    HoldSpeed(plane, target, c);
    c.brake = flight->ForwardSpeed() > target + 4.0f;
}

void Autopilot::SteerTo(GameObject& plane, Vector3 aim, Command& c, float maxBankDeg) {
    const Transform& t = plane.GetTransform();
    auto* body = body_.Get();
    Vector3 pos = t.Position();
    Vector3 up = t.Rotation() * Vector3::Up();
    Vector3 right = t.Rotation() * Vector3::Right();
    Vector3 nose = t.Rotation() * Vector3::Forward();
    Vector3 vel = body->Velocity();
    Vector3 spin = body->AngularVelocity();
    float speed = vel.Magnitude();
    Vector3 path = speed > 20.0f ? vel : nose;
    if (keepClear_) {
        // Keep clear of the other aircraft of an escort or a chase, ahead or catching up
        // from behind: stay well above it while it is near.
        if (GameObject* other = opponent_.Get()) {
            Vector3 at = other->GetTransform().Position();
            // An escort follows close behind on purpose and keeps clear only up close.
            const float near = escort_ ? kEscortKeepClear : kKeepClear;
            if (Vector3::Distance(at, pos) < near) aim.y = std::max(aim.y, at.y + 45.0f);
        }
        // The map ahead changes slowly at flying speed: a look ten times a second will do.
        if (Time::GameTime() >= nextClearCheck_) {
            clearHeight_ = ClearHeight(pos, vel, aim);
            nextClearCheck_ = Time::GameTime() + 0.1;
        }
        aim.y = std::max(aim.y, clearHeight_);
    }
    Vector3 to = aim - pos;
    float horizontal = std::sqrt(to.x * to.x + to.z * to.z);
    float err = Wrap(Heading(to) - Heading(path));
    // Bank into the turn in proportion to the heading error, damped by the roll rate.
    float bank = std::atan2(-right.y, up.y);
    float rollRate = -Vector3::Dot(spin, nose);  // right wing going down
    // Low down a steep bank sinks the aircraft faster than it can pull out.
    if (Time::GameTime() >= nextGroundCheck_) {
        groundBelow_ = WorldLayout::City().SurfaceHeight(pos.x, pos.z);
        nextGroundCheck_ = Time::GameTime() + 0.1;
    }
    float ground = groundBelow_;
    if (pos.y - ground < 90.0f) maxBankDeg = std::min(maxBankDeg, 40.0f);
    // Diving low: level the wings first, so the pull brings the nose up.
    if (pos.y - ground < 150.0f && vel.y < -0.12f * speed) maxBankDeg = std::min(maxBankDeg, 15.0f);
    float bankWanted = std::clamp(err * 2.0f, -maxBankDeg * kDeg, maxBankDeg * kDeg);
    c.roll = (bankWanted - bank) * 2.0f - rollRate * 0.4f;
    // Climb or descend along the line to the aim, damped by the pitch rate.
    float climbWanted =
        std::clamp(std::atan2(to.y, std::max(horizontal, 60.0f)), -12.0f * kDeg, 18.0f * kDeg);
    float climb = std::asin(std::clamp((speed > 20.0f ? vel.y / speed : nose.y), -1.0f, 1.0f));
    float pitchRate = -Vector3::Dot(spin, right);  // nose going up
    // A banked wing lifts less upward; pull a little more in the turn.
    float turnPull = (1.0f / std::max(0.4f, std::cos(bank)) - 1.0f) * 0.35f;
    c.pitch = ((climbWanted - climb) * 2.0f - pitchRate * 0.9f) / std::max(0.5f, std::cos(bank)) +
              turnPull;
    c.yaw = std::clamp(err * 1.5f, -0.6f, 0.6f);
}

float Autopilot::ClearHeight(Vector3 pos, Vector3 vel, Vector3 aim) const {
    // The highest roof, hill or deck on the next few seconds of the way and on the line to
    // the aim, plus room; near the aim itself the aim's own height is trusted (rings are
    // laid out clear of what stands below them).
    const WorldLayout& world = WorldLayout::City();
    float speed = std::max(40.0f, vel.Magnitude());
    Vector3 flat{vel.x, 0.0f, vel.z};
    Vector3 dir = flat.Magnitude() > 1.0f ? flat.Normalized() : Vector3::Forward();
    Vector3 toAim = aim - pos;
    toAim.y = 0.0f;
    float aimDistance = toAim.Magnitude();
    float top = -100.0f;
    for (float s = 0.0f; s <= speed * 4.0f; s += 25.0f) {
        Vector3 p = pos + dir * s;
        top = std::max(top, world.SurfaceHeight(p.x, p.z));
        if (aimDistance > 1.0f && s < aimDistance - 150.0f) {
            Vector3 q = pos + toAim * (s / aimDistance);
            top = std::max(top, world.SurfaceHeight(q.x, q.z));
        }
    }
    return top + kClearanceOverRoofs;
}

void Autopilot::HoldSpeed(GameObject& /*plane*/, float speed, Command& c) {
    cruiseSpeedNow_ = speed;
    auto* flight = flight_.Get();
    float v = flight->ForwardSpeed();
    c.throttle = std::clamp(0.35f + (speed - v) * 0.06f, 0.0f, 1.0f);
    c.brake = v > speed + 18.0f;
}

int Autopilot::OpponentWaypoint() const {
    GameObject* other = opponent_.Get();
    auto* pilot = other ? other->GetComponent<RoutePilot>() : nullptr;
    return pilot ? pilot->CurrentWayPoint : -1;
}

float Autopilot::RouteProgress(Vector3 at, int next) const {
    // Metres along the route from the spawn: to the point being flown to, less what is left.
    const WorldLayout& world = WorldLayout::City();
    Vector3 from = route_->SpawnPosition(world);
    float along = 0.0f;
    const int last = static_cast<int>(route_->rings.size());
    for (int i = 0; i <= std::min(next, last); ++i) {
        const Vector3 to = NextPoint(i);
        along += Vector3::Distance(from, to);
        from = to;
    }
    return along - Vector3::Distance(at, from);
}

void Autopilot::Pace(GameObject& plane, Command& c) {
    // An escort stays beside the president. How far apart the two are goes by the route, not
    // a straight line: passing a sharp turn's ring well ahead of him, the escort would turn
    // away while he still flies into the corner, and the gap would open past the limit.
    GameObject* other = opponent_.Get();
    auto* flight = flight_.Get();
    auto* otherBody = other ? other->GetComponent<Rigidbody>() : nullptr;
    auto* pilot = other ? other->GetComponent<RoutePilot>() : nullptr;
    if (!other || !flight || !otherBody || !pilot) return;
    const float mine = RouteProgress(plane.GetTransform().Position(), ringsPassed_);
    const float theirs = RouteProgress(other->GetTransform().Position(), pilot->CurrentWayPoint);
    const float lead = mine - theirs;
    float speed = otherBody->Velocity().Magnitude() + (kEscortLead - lead) * kEscortPull;
    speed = std::clamp(speed, kEscortSlowest, kEscortFastest);
    // A ring's turn slows the escort down: the ring's own slowing, from the cruise down to the
    // turning speed, scaled onto the faster range the escort may use.
    const float share =
        cruiseSpeed > turnSpeed
            ? std::clamp((cruiseSpeedNow_ - turnSpeed) / (cruiseSpeed - turnSpeed), 0.0f, 1.0f)
            : 1.0f;
    speed = std::min(speed, turnSpeed + (kEscortFastest - turnSpeed) * share);
    HoldSpeed(plane, speed, c);
}

void Autopilot::Avoid(GameObject& plane, Command& c) {
    // A look ahead along the flight path: anything solid in the next seconds (other than
    // paving) and the pilot climbs away from it wings level.
    Vector3 pos = plane.GetTransform().Position();
    Vector3 vel = body_.Get()->Velocity();
    float speed = vel.Magnitude();
    if (speed < 20.0f) return;
    Vector3 dir = vel / speed;
    // Twenty looks a second: five metres of flight between them at cruise.
    if (Time::GameTime() >= nextAvoidCheck_) {
        nextAvoidCheck_ = Time::GameTime() + 0.05;
        RaycastHit hit;
        // Paving counts here too: between rings nothing should come near the ground.
        auto solid = [&] { return hit.collider != nullptr; };
        // Something standing in the way at about our height (a tower, a hill, a bridge), or
        // any ground less than a second and a half away.
        bool ahead = Physics::Raycast(pos + dir * 12.0f, dir, speed * 2.5f, &hit) && solid() &&
                     (hit.point.y > pos.y - 12.0f || hit.distance < speed * 1.5f);
        bool low =
            Physics::Raycast(pos + Vector3(0.0f, -3.0f, 0.0f), Vector3::Down(), 12.0f, &hit) &&
            solid();
        if (ahead || low) avoidUntil_ = static_cast<float>(Time::GameTime()) + 1.5f;
    }
    if (static_cast<float>(Time::GameTime()) < avoidUntil_) {
        Vector3 up = plane.GetTransform().Rotation() * Vector3::Up();
        Vector3 right = plane.GetTransform().Rotation() * Vector3::Right();
        float bank = std::atan2(-right.y, up.y);
        float climb = std::asin(std::clamp(dir.y, -1.0f, 1.0f));
        c.roll = -bank * 2.5f;
        c.pitch = (22.0f * kDeg - climb) * 4.0f;
        c.throttle = 1.0f;
        c.brake = false;
    }
}

}  // namespace bv::tools
