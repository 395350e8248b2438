#include "mission/box_carrier.h"

#include "mission/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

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
    const Transform& t = plane->GetTransform();
    GetTransform().SetPositionAndRotation(t.Position() + t.Rotation() * offset, t.Rotation());
}

}  // namespace bv
