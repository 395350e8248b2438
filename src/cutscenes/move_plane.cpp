/*
 * Moves an intro's aircraft, books the next scene at start and reacts to trigger hits. A hit must
 * come from a collider with a body not yet thrown before effects, gravity and blast are applied.
 * The box collider is switched off later, through a delayed call.
 */
#include "cutscenes/move_plane.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "state/scene_list.h"

namespace bv {
namespace {

// A missing child or one without a particle system is passed over.
void PlayEffect(GameObject* holder) {
    if (auto* effect = holder ? holder->GetComponent<ParticleSystem>() : nullptr)
        effect->Play(true);
}

}  // namespace

void move_plane::Start() { Invoke(&move_plane::load_Gameplay, kLoadDelay); }

void move_plane::Update() {
    GetTransform().Translate(Vector3::Forward() * (kSpeed * Time::DeltaTime()), Space::World);
}

void move_plane::OnTriggerEnter(Collider& other) {
    // A static collider is no body to throw.
    Rigidbody* body = other.AttachedRigidbody();
    if (!body) return;
    if (std::any_of(thrown_.begin(), thrown_.end(),
                    [&](const Ref<Rigidbody>& r) { return r.Get() == body; }))
        return;
    // Recorded at the first hit, so the body's other colliders return above instead of adding a
    // second blast.
    thrown_.emplace_back(body);
    GameObject* self = GetGameObject();
    PlayEffect(self->Child(0));
    PlayEffect(self->Child(1));
    body->SetUseGravity(true);
    body->AddExplosionForce(kBlastStrength, GetTransform().Position(), kBlastRadius, kBlastUpwards,
                            ForceMode::VelocityChange);
    Invoke(&move_plane::heli_f, kHeliDelay);
}

void move_plane::load_Gameplay() { SceneManager::LoadScene(scenes_list::kGameplayName); }

void move_plane::heli_f() {
    // Looked up when the delay ends, since the object may be gone by then.
    GameObject* h = heli.Get();
    if (auto* box = h ? h->GetComponent<BoxCollider>() : nullptr) box->SetEnabled(false);
}

}  // namespace bv
