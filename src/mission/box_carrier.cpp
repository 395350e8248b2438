#include "mission/box_carrier.h"

#include <algorithm>

#include "mission/game_manager.h"
#include "platform/aircraft/flight_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/time/time.h"

namespace bv {

void BoxCarrier::Start() {
    body_ = GetGameObject()->GetComponent<Rigidbody>();
    collider_ = GetGameObject()->GetComponent<BoxCollider>();
}

void BoxCarrier::LateUpdate() {
    Rigidbody* body = body_.Get();
    // Carried, the box is a ghost (it must not knock the aircraft or blind its altimeter);
    // dropped, it is a solid crate again once it has fallen clear of the aircraft, which
    // it starts inside.
    BoxCollider* collider = collider_.Get();
    bool carried = body && body->IsKinematic();
    GameManager* gm = GameManager::Instance.Get();
    GameObject* plane = gm ? gm->CurrentPlane.Get() : nullptr;
    bool ghost =
        carried || (plane && Vector3::Distance(GetTransform().Position(),
                                               plane->GetTransform().Position()) < kClearance);
    if (collider && collider->IsTrigger() != ghost) collider->SetIsTrigger(ghost);
    if (!carried || !plane) return;
    auto* flight = plane->GetComponent<FlightController>();
    const bool airborne = flight && !flight->Grounded() && flight->Altitude() > slingHeight;
    const float step = slingSpeed / std::max(0.1f, (slungOffset - offset).Magnitude());
    sling_ = mathf::MoveTowards(sling_, airborne ? 1.0f : 0.0f, step * Time::DeltaTime());
    const Transform& t = plane->GetTransform();
    const Vector3 at = offset + (slungOffset - offset) * sling_;
    GetTransform().SetPositionAndRotation(t.Position() + t.Rotation() * at, t.Rotation());
}

}  // namespace bv
