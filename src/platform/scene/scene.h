#pragma once
// Scenes and the build list. Exactly one scene runs at a time; objects marked to survive
// loads live in a scene of their own beside it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/render_settings.h"

namespace bv {

class GameObject;
class Scene;

/// Builds a scene's objects, as an editor's scene file would.
using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    int index = 0;
    std::string name;
    SceneBuilder build;
};

class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int BuildIndex() const { return buildIndex_; }
    const std::string& Name() const { return name_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* Root(int i) const;
    /// This scene's fog, ambient light and sky.
    RenderSettings& GetRenderSettings() { return renderSettings_; }

private:
    friend class Engine;
    friend class GameObject;
    int buildIndex_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    /// Roots marked to survive loads while this scene was being built; they join the
    /// survivors when the scene starts (compared by address, never read before that).
    std::vector<const GameObject*> survivorsOnStart_;
    RenderSettings renderSettings_;
};

/// A background load: the scene is prepared and held until activation is allowed.
class AsyncOperation {
public:
    /// While false the prepared scene waits; set it true to let the scene replace the
    /// running one as soon as it is ready (before or after that moment).
    bool allowSceneActivation = false;
    /// 0 until prepared, 0.9 while held, 1 once active.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    int BuildIndex() const { return index_; }

private:
    friend class Engine;
    int index_ = -1;
    int framesToPrepare_ = 1;
    float progress_ = 0.0f;
    bool done_ = false;
    bool abandoned_ = false;
    std::unique_ptr<Scene> staged_;
};

/// The game's view of scene loading, on the current engine.
class SceneManager {
public:
    /// Replaces the running scene at the start of the next frame.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    /// Starts preparing a scene in the background; it replaces the running scene once its
    /// handle allows activation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene* GetActiveScene();
};

}  // namespace bv
