#pragma once
// On every aircraft: turns its contacts into mission events by the other object's tag
// (rings advance the checkpoint chain; a slow stay on the pad, an end point or a goal
// complete the mission; water and anything solid fail it) and spins its propellers.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bv {

class CheckPoint;

class parkPlane : public Behaviour {
public:
    static constexpr std::string_view kFirstRingMessage =
        "Well Done Captain! You are on right way.";
    /// The pad takes the aircraft only below this speed.
    static constexpr float kLandingSpeed = 10.0f;

    /// Fire effect, shown when the aircraft crashes.
    Ref<GameObject> Fire;
    /// The mission's checkpoint chain, handed over by the mission controller at start.
    Ref<CheckPoint> checkPointObj;
    bool ISPropeller = false;
    /// Two propellers: hubs 0 and 1 of `Pro`.
    bool Pro2 = false;
    /// Four propellers: hubs 0 to 3 of `Pro`.
    bool Pro4 = false;
    std::vector<Ref<Transform>> Pro;
    /// The scene object tagged "player_cam", found at creation.
    Ref<GameObject> player_cam;
    /// Not read.
    Ref<GameObject> my_cam;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    /// The trigger-entry, landing and crash rules for a contact with `other`.
    void TriggerEntered(GameObject& other);
    void TriggerStayed(GameObject& other);
    void SolidContact(GameObject& other);

    /// A final event (landing, end point, water, crash) has been delivered.
    bool FinalEventDelivered() const { return once; }
    float LastPropellerSpeed() const { return speed; }

private:
    void PassRing(GameObject& ring);
    void DisableBoxCollider(GameObject& object);

    bool once = false;
    /// The ring passed last: a second collider entering it in the same passage is no pass.
    Ref<GameObject> lastRing_;
    float speed = 0.0f;
};

}  // namespace bv
