/*
 * Keeps a list of the tagged colliders inside and calls Reveal when it goes from empty to filled
 * or back. Entering adds to the list; an exit, the sweep in Update and disabling the zone take
 * from it. Derived zones supply what is shown.
 */
#include "cutscenes/task_zone.h"

#include <algorithm>

#include "cutscenes/cutscene_names.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace bv {

void TaskZone::Update() {
    if (inside_.empty()) return;
    // A collider switched off or destroyed may leave without an exit, and would otherwise hold the
    // zone open.
    std::erase_if(inside_, [](const Ref<Collider>& c) {
        const Collider* col = c.Get();
        return !col || !col->IsActiveAndEnabled() || col->GetGameObject()->IsDestroying();
    });
    if (inside_.empty()) Reveal(false);
}

void TaskZone::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag(cutscenes::kPlayerTag)) return;
    if (std::any_of(inside_.begin(), inside_.end(),
                    [&](const Ref<Collider>& c) { return c.Get() == &other; }))
        return;
    inside_.emplace_back(&other);
    // Two colliders entering bring the size to 1 and then 2, so just the first reveals.
    if (inside_.size() == 1) Reveal(true);
}

void TaskZone::OnTriggerExit(Collider& other) {
    // With the list already empty, a late exit must not hide things a second time.
    if (!other.CompareTag(cutscenes::kPlayerTag) || inside_.empty()) return;
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return c.Get() == &other; });
    if (inside_.empty()) Reveal(false);
}

void TaskZone::OnDisable() {
    if (inside_.empty()) return;
    inside_.clear();
    Reveal(false);
}

void TaskZone::SwitchButton(GameObject* button, bool on) {
    if (!button) return;
    if (auto* image = button->GetComponent<Image>()) image->SetEnabled(on);
    if (auto* press = button->GetComponent<Button>()) press->SetEnabled(on);
}

}  // namespace bv
