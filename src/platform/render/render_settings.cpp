/*
 * Picks the render settings that apply now and the light that acts as the sun.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"
#include "platform/scene/scene.h"

namespace bv {

RenderSettings& RenderSettings::Current() {
    static RenderSettings fallback;
    Engine* engine = Engine::CurrentOrNull();
    Scene* scene = engine ? engine->CreationScene() : nullptr;
    return scene ? scene->GetRenderSettings() : fallback;
}

Light* RenderSettings::SunOrFirstDirectional(const RenderSettings& s) {
    // A sun that is set but inactive or disabled is passed over, and the first match in
    // Light::All() takes its place.
    if (Light* sun = s.sun.Get(); sun && sun->IsActiveAndEnabled()) return sun;
    for (Light* l : Light::All()) {
        if (l->GetGameObject() && l->Type() == LightType::Directional && l->IsActiveAndEnabled()) {
            return l;
        }
    }
    return nullptr;
}

}  // namespace bv
