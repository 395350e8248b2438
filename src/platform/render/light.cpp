/*
 * Registers each light for its whole lifetime and takes its direction from its object's rotation,
 * falling back to the forward axis without an object.
 */
#include "platform/render/light.h"

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bv {

Light::Light(LightType type) : type_(type) { Registry<Light>::Add(this); }
Light::~Light() { Registry<Light>::Remove(this); }

const std::vector<Light*>& Light::All() { return Registry<Light>::All(); }

Vector3 Light::Direction() const {
    const GameObject* go = GetGameObject();
    return go ? go->GetTransform().Forward() : Vector3::Forward();
}

}  // namespace bv
