#pragma once
// Renderers of a scene still being prepared in the background are not drawn.

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderables.h"

namespace bv::client {

inline void KeepLive(std::vector<VisibleRenderer>& list) {
    const Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    std::erase_if(list, [&](const VisibleRenderer& v) {
        return !engine->IsLive(*v.renderer->GetGameObject());
    });
}

}  // namespace bv::client
