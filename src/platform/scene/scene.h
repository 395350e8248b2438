#pragma once
// Scenes and the build list. Exactly one scene runs at a time; objects marked to survive
// loads live in a scene of their own beside it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/render/render_settings.h"
#include "platform/scene/scene_build.h"

namespace bv {

class GameObject;
class Scene;

/// Builds a scene's objects, as an editor's scene file would: in one go (a function of the
/// scene) or in steps (a function of the scene that returns its `SceneBuild`), which a
/// background load spreads over frames. A builder in steps is a plain function: the steps of
/// a lambda would outlive the lambda's captures.
class SceneBuilder {
public:
    SceneBuilder() = default;
    /// No builder: the scene starts empty.
    SceneBuilder(std::nullptr_t) {}
    template <class F>
    requires std::is_invocable_v<F&, Scene&> SceneBuilder(F build) {
        // An empty function or a null pointer is no builder either.
        if constexpr (std::is_pointer_v<F> || IsFunction<F>::value) {
            if (!build) return;
        }
        if constexpr (std::is_same_v<std::invoke_result_t<F&, Scene&>, SceneBuild>) {
            begin_ = std::move(build);
        } else {
            begin_ = [build = std::move(build)](Scene& scene) mutable {
                return InOneStep(build, scene);
            };
        }
    }
    explicit operator bool() const { return static_cast<bool>(begin_); }
    /// The build of `scene`, its first step not yet run (a builder in one go is one step).
    SceneBuild Begin(Scene& scene) const { return begin_ ? begin_(scene) : SceneBuild(); }

private:
    template <class T>
    struct IsFunction : std::false_type {};
    template <class R, class... A>
    struct IsFunction<std::function<R(A...)>> : std::true_type {};
    static SceneBuild InOneStep(std::function<void(Scene&)> build, Scene& scene);
    std::function<SceneBuild(Scene&)> begin_;
};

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
    /// Prepared by a background load and not started: nothing of it is in play yet.
    bool IsHeld() const { return held_; }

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
    bool held_ = false;
};

/// A background load: the scene is prepared and held until activation is allowed.
class AsyncOperation {
public:
    /// While false the prepared scene waits; set it true to let the scene replace the
    /// running one as soon as it is ready (before or after that moment).
    bool allowSceneActivation = false;
    /// 0 while being prepared, 0.9 once prepared (held until allowed), 1 once active.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    int BuildIndex() const { return index_; }

private:
    friend class Engine;
    int index_ = -1;
    float progress_ = 0.0f;
    bool ready_ = false;
    bool done_ = false;
    bool abandoned_ = false;
    std::unique_ptr<Scene> staged_;
    /// The steps of the staged scene's builder still to run.
    SceneBuild build_;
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
