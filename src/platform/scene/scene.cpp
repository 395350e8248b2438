/*
 * Keeps a scene's root objects and passes the static loading calls on to the current engine.
 */
#include "platform/scene/scene.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace bv {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

Scene::~Scene() {
    // Children first keeps every object's parent alive while it goes.
    while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::Root(int i) const {
    if (i < 0 || i >= RootCount()) return nullptr;
    return roots_[static_cast<size_t>(i)].get();
}

// A coroutine that starts suspended, so build runs at the first step, not at this call. Taking
// build by value keeps it in the coroutine's frame until then; scene is only a reference and must
// still exist.
SceneBuild SceneBuilder::InOneStep(std::function<void(Scene&)> build, Scene& scene) {
    build(scene);
    co_return;
}

void SceneManager::LoadScene(int buildIndex) { Engine::Current().LoadScene(buildIndex); }
void SceneManager::LoadScene(std::string_view name) { Engine::Current().LoadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Engine::Current().LoadSceneAsync(buildIndex);
}
Scene* SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }

}  // namespace bv
