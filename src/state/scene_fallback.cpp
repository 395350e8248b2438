/*
 * Checks a wanted scene against the running engine's build list before loading it, and on a miss
 * logs the swap and loads the substitute index. The list is searched afresh on each call, so no
 * result is kept here.
 */
#include "state/scene_fallback.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace bv::scenes_list {
void SayFallBack(const std::string& wanted, int instead) {
    Log::Info("scene " + wanted + " is not in this build; loading " + std::to_string(instead) +
              " instead");
}

bool InBuildList(int index) {
    for (const SceneEntry& e : Engine::Current().BuildList()) {
        if (e.index == index) return true;
    }
    return false;
}

bool InBuildList(std::string_view name) {
    for (const SceneEntry& e : Engine::Current().BuildList()) {
        if (e.name == name) return true;
    }
    return false;
}

void LoadOrFallBack(int index, int instead) {
    if (InBuildList(index)) {
        SceneManager::LoadScene(index);
        return;
    }
    SayFallBack(std::to_string(index), instead);
    // The substitute is not looked up first, so callers must pass an index the build list holds.
    SceneManager::LoadScene(instead);
}

void LoadOrFallBack(std::string_view name, int instead) {
    if (InBuildList(name)) {
        SceneManager::LoadScene(name);
        return;
    }
    SayFallBack(std::string(1, '\'').append(name).append(1, '\''), instead);
    SceneManager::LoadScene(instead);
}

}  // namespace bv::scenes_list
