#include "mission/disapear_ring.h"

#include "mission/mission_names.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace bv {

void disapearRing::Start() { collected = false; }

void disapearRing::OnTriggerEnter(Collider& other) {
    // The tag that counts is the body's: an aircraft's wing collider sits on a child.
    Rigidbody* rb = other.AttachedRigidbody();
    GameObject* body = rb ? rb->GetGameObject() : other.GetGameObject();
    if (body) BodyEntered(*body);
}

void disapearRing::BodyEntered(GameObject& body) {
    if (!body.CompareTag(mission::kPlaneTag)) return;
    collected = true;
    // Every part goes, so a ring shown again later does not bring its pieces back with it.
    GetGameObject()->ForEachInTree([](GameObject& part) { part.SetActive(false); });
}

}  // namespace bv
