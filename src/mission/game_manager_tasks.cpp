// The tasks over a target zone: the supply box of the cargo levels, the water shower of
// the rescue levels, and the aircraft's own effects.

#include "mission/game_manager.h"

#include "mission/mission_names.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "state/level_table.h"
#include "state/saved_level.h"

namespace bv {
namespace {

constexpr float kFindBoxDelay = 1.0f;
constexpr float kShowBoxDelay = 0.3f;
/// Children of the aircraft carrying its effects: two played together, then the shower.
constexpr int kFirstEffectChild = 0;
constexpr int kSecondEffectChild = 1;
constexpr int kShowerChild = 2;

void PlayEffectOn(GameObject* plane, int child) {
    GameObject* holder = plane ? plane->Child(child) : nullptr;
    if (auto* effect = holder ? holder->GetComponent<ParticleSystem>() : nullptr)
        effect->Play(true);
}

}  // namespace

Routine GameManager::find_box() {
    co_await WaitSeconds(kFindBoxDelay);
    box = GameObject::FindWithTag(mission::kBoxTag);
    co_await WaitSeconds(kShowBoxDelay);
    ShowOrHide(box,
               levels::Is(levels::SavedLevel(levels::SavedLevelRead::kTest), levels::Kind::Cargo));
}

void GameManager::drop_box() {
    if (GameObject* b = box.Get()) {
        if (auto* body = b->GetComponent<Rigidbody>()) {
            body->SetUseGravity(true);
            body->SetIsKinematic(false);
        }
    }
    StartRoutine(win_game());
}

void GameManager::shower_play() {
    PlayEffectOn(CurrentPlane.Get(), kShowerChild);
    StartRoutine(win_game());
}

void GameManager::play_particless() {
    PlayEffectOn(CurrentPlane.Get(), kFirstEffectChild);
    PlayEffectOn(CurrentPlane.Get(), kSecondEffectChild);
}

}  // namespace bv
