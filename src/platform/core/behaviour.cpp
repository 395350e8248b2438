#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene.h"
#include "platform/time/routine.h"

namespace bv {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }

Behaviour::~Behaviour() {
    // Normally ended by the engine first; this covers objects deleted outside a frame.
    if (Engine* e = Engine::CurrentOrNull(); e && !destroyed_) {
        e->Invokes().Cancel(*this, {}, false);
        e->Routines().StopAll(*this);
        e->Routines().Sweep();
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Engine* e = Engine::CurrentOrNull()) e->OnEnabledChanged(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
    const GameObject* go = GetGameObject();
    if (!enabled_ || !go || !go->ActiveInHierarchy()) return false;
    // Cameras, lights and renderers of a scene held in the background are found through
    // their registries, never through the scene: they must not draw over the running one.
    const Scene* scene = go->GetScene();
    return !scene || !scene->IsHeld();
}

void Behaviour::ScheduleInvoke(const InvokeKey& key, InvokeThunk thunk, float delay, float rate) {
    Engine& e = Engine::Current();
    e.Invokes().Schedule(*this, key, thunk, e.Clock().gameTime + delay, rate);
}

void Behaviour::CancelInvokeKey(const InvokeKey& key, bool matchKey) {
    if (Engine* e = Engine::CurrentOrNull()) e->Invokes().Cancel(*this, key, matchKey);
}

bool Behaviour::HasInvokeKey(const InvokeKey& key, bool matchKey) const {
    Engine* e = Engine::CurrentOrNull();
    return e && e->Invokes().Has(*this, key, matchKey);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return RoutineHandle(Engine::Current().Routines().Start(*this, std::move(routine)));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (Engine* e = Engine::CurrentOrNull()) e->Routines().Stop(handle.Id());
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::CurrentOrNull()) e->Routines().StopAll(*this);
}

}  // namespace bv
