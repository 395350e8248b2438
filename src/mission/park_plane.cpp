/*
 * Sorts the aircraft's contacts by tag and reports them to the mission controller as a ring
 * passed, a landing, a completed goal, a fall into water or a crash. The physics callbacks only
 * unwrap the other object and hand it on to the handlers. The flag `once` is shared by water, end
 * point, pad and solid contacts, so after one of them has acted the others are ignored until Start
 * clears it. Rings do not consult it and use a memory of the last ring instead.
 */
#include "mission/park_plane.h"

#include <string>

#include "mission/check_point.h"
#include "mission/game_manager.h"
#include "mission/mission_levels.h"
#include "mission/mission_names.h"
#include "mission/mission_services.h"
#include "platform/aircraft/flight_audio.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv {
namespace {

constexpr std::string_view kEndPointLog = "endpoint";
/// From this level on the pad opens the level chooser instead of ending the mission.

GameManager* Controller() {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm)
        Log::ErrorOnce("aircraft without controller", "no mission controller: contact skipped");
    return gm;
}

}  // namespace

void parkPlane::Awake() { player_cam = GameObject::FindWithTag(mission::kPlayerCamTag); }

void parkPlane::Start() {
    once = false;
    mission::ResetMainBanners(/*quietWhenAbsent=*/true);
}

void parkPlane::Update() {
    if (!ISPropeller) return;
    auto* flight = GetGameObject()->GetComponent<FlightController>();
    speed = flight ? flight->ForwardSpeed() : 0.0f;
    // Pro2 wins if both flags are set; with neither, no hub turns.
    size_t hubs = Pro2 ? 2 : (Pro4 ? 4 : 0);
    // An aircraft set up with fewer hubs than its propeller count spins the ones it has.
    for (size_t i = 0; i < hubs && i < Pro.size(); ++i) {
        if (Transform* hub = Pro[i].Get()) hub->Rotate(Vector3::Forward(), speed, Space::Self);
    }
}

void parkPlane::OnTriggerEnter(Collider& other) {
    if (GameObject* o = other.GetGameObject()) TriggerEntered(*o);
}

void parkPlane::OnTriggerStay(Collider& other) {
    if (GameObject* o = other.GetGameObject()) TriggerStayed(*o);
}

void parkPlane::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject) SolidContact(*collision.gameObject);
}

void parkPlane::TriggerEntered(GameObject& other) {
    if (other.CompareTag(mission::kObstacleTag)) return;
    if (other.CompareTag(mission::kWaterTag)) {
        // The flag is set even when there is no controller, so the contact is not tried again.
        if (once) return;
        if (GameManager* gm = Controller()) gm->Drop_in_Water();
        once = true;
    } else if (other.CompareTag(mission::kRingTag)) {
        PassRing(other);
    } else if (other.CompareTag(mission::kEndPointTag)) {
        if (once) return;
        Log::Error(kEndPointLog);
        if (GameManager* gm = Controller()) gm->Mission_Complete();
        DisableBoxCollider(other);
        once = true;
    } else if (other.CompareTag(mission::kGoalTag)) {
        // Leaves `once` alone; repeated entries are absorbed by Mission_Complete, which returns
        // once the mission is over.
        if (GameManager* gm = Controller()) gm->Mission_Complete();
    }
}

void parkPlane::PassRing(GameObject& ring) {
    // The fuselage and the wings are colliders of their own: flying through a ring, both may
    // enter its trigger in one step. One passage counts once, or the chain would skip a ring.
    if (lastRing_.Get() == &ring) return;
    // Remembered before the ring is hidden and counted, so a second collider entering the same
    // ring returns above. The ring counts again only after a different one has been passed.
    lastRing_ = &ring;
    ring.SetActive(false);
    // The counter is static, shared by every chain, and is raised before Active_Next runs.
    CheckPoint::CheckPointCounter += 1;
    if (CheckPoint* chain = checkPointObj.Get()) chain->Active_Next();
    if (CheckPoint::CheckPointCounter == 1) GameManager::Say(kFirstRingMessage);
}

// Checked for as long as the contact lasts, because the aircraft may reach the pad too fast: the
// landing counts in the first step where its speed is below kLandingSpeed.
void parkPlane::TriggerStayed(GameObject& other) {
    if (!other.CompareTag(mission::kPadTag) || once) return;
    auto* body = GetGameObject()->GetComponent<Rigidbody>();
    if (!body || body->Velocity().Magnitude() >= kLandingSpeed) return;
    GameManager* gm = Controller();
    // The saved level decides here. From kExtraLevel on, active_screen is called and the mission
    // is not completed; the pad's collider also stays enabled.
    if (levels::SavedLevel(levels::SavedLevelRead::kTest) >= levels::kExtraLevel) {
        once = true;
        if (gm) gm->active_screen();
        return;
    }
    if (gm) gm->Mission_Complete();
    DisableBoxCollider(other);
    once = true;
}

// Touching anything solid without the obstacle tag is a crash at any speed, untagged objects
// included. After a landing or a fall into water `once` is set, so later bumps start no fire.
void parkPlane::SolidContact(GameObject& other) {
    if (other.CompareTag(mission::kObstacleTag) || once) return;
    if (GameObject* fire = Fire.Get()) fire->SetActive(true);
    if (GameManager* gm = Controller()) gm->Player_Got_Hit();
    if (auto* audio = GetGameObject()->GetComponent<FlightAudio>()) audio->StopEngineSound();
    once = true;
}

// Switches off the pad's or end point's box after use; an object without a BoxCollider is left as
// it is.
void parkPlane::DisableBoxCollider(GameObject& object) {
    if (auto* box = object.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

}  // namespace bv
