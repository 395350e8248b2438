#pragma once
// The engine: owns the scenes, the clocks, delayed calls, routines, saved settings and the
// systems (physics, input, audio, web, drawing) and runs one frame at a time in the order
// documented in docs/architecture.md.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/product.h"
#include "platform/core/ref.h"
#include "platform/scene/prepare_worker.h"
#include "platform/scene/scene.h"
#include "platform/time/invoke_scheduler.h"
#include "platform/time/routine_scheduler.h"

namespace bv {

class GameObject;
class PrefsStore;

/// A piece of the engine that takes part in the frame: physics, input, audio, drawing.
/// Systems are called in the order they were added. Every engine starts with the web
/// requests system (platform/web_request_system.h), so web answers are handed over first.
/// A system may be added while others are being called (a click handler that plays the first
/// sound brings in the audio system); it joins the step in progress.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Step 2: read input, hand over answers from other threads.
    virtual void OnFrameBegin() {}
    /// Step 4, after the behaviours' physics steps: advance the world by `dt` seconds.
    virtual void OnFixedStep(float /*dt*/) {}
    /// Step 8: draw or mix the frame.
    virtual void OnDraw() {}
    /// Before the objects of the running scene are torn down by a load.
    virtual void OnSceneEnding() {}
    /// After a new scene was built and woken.
    virtual void OnSceneStarted() {}
};

/// How a background load spends the frames it runs in.
enum class LoadPacing : uint8_t {
    /// Repeatable with a fixed frame time, budgeted otherwise.
    Auto,
    /// One step a frame; a step that needs prepared data waits for it. A load then takes
    /// the same frames on every machine (tests, headless runs, screenshots).
    Repeatable,
    /// Steps run until `loadStepBudget` of the frame is spent, at least one; a step that
    /// needs prepared data still in the making goes on in a later frame.
    Budgeted,
};

struct EngineConfig {
    /// Fixed frame time mode: every frame lasts exactly `frameTime`, so runs repeat exactly.
    bool fixedFrameTime = true;
    double frameTime = 1.0 / 60.0;
    float fixedDeltaTime = 0.02f;
    /// Cap on one frame's game time, so a stall does not run a burst of physics steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    LoadPacing loadPacing = LoadPacing::Auto;
    /// Seconds of a frame a budgeted background load may take for its steps: the running
    /// scene keeps its frames smooth, and a scene's steps are each far shorter than this.
    double loadStepBudget = 0.004;
    /// Folder of the saved settings; empty keeps them in memory only.
    std::filesystem::path dataDir;
    /// The names of the program the engine runs (settings file tag, web user agent).
    ProductConfig product;
    /// Seed of the run's random numbers: two engines with the same seed and the same inputs
    /// run the same, to the bit.
    uint32_t randomSeed = 20240611u;
};

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    double gameTime = 0.0;
    double realTime = 0.0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine. Only one exists at a time.
    static Engine& Current();
    static Engine* CurrentOrNull();

    const EngineConfig& Config() const { return config_; }

    void SetBuildList(std::vector<SceneEntry> list);
    const std::vector<SceneEntry>& BuildList() const { return buildList_; }

    /// Runs one frame.
    void Frame();
    void RunFrames(int count);

    // Scenes.
    void LoadScene(int buildIndex);
    void LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    Scene* ActiveScene() const { return active_.get(); }
    Scene* SurvivorScene() const { return survivors_.get(); }

    // Time.
    TimeState& Clock() { return time_; }
    const TimeState& Clock() const { return time_; }
    void SetTimeScale(float scale);

    // Systems.
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;
    template <class T>
    T& GetOrAddSystem();

    PrefsStore& Prefs() { return *prefs_; }
    /// This run's random numbers (the AI pilots' wander, for one).
    std::minstd_rand& Random() { return random_; }
    /// A fresh seed for each thing that asks, in the order they ask (particle effects that
    /// pick their own).
    uint32_t NextSeed() { return 0x9E3779B9u * ++seedsHandedOut_; }
    InvokeScheduler& Invokes() { return invokes_; }
    /// The worker that makes the data scenes being built wait for.
    PrepareWorker& Preparation() { return *preparation_; }
    /// Background loads take the same frames on every run (`LoadPacing::Repeatable`).
    bool RepeatableLoads() const;
    RoutineScheduler& Routines() { return routines_; }

    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Object lifecycle, called by GameObject and Behaviour.
    Scene* CreationScene() const;
    bool IsLive(const GameObject& go) const;
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction(GameObject* root);
    void OnBehaviourAdded(Behaviour& b);
    void OnActivationChanged(GameObject& go, bool nowActive);
    void OnEnabledChanged(Behaviour& b);
    void QueueDestroy(GameObject& go, float delay);
    void QueueDestroy(Component& c);
    void MakeSurvivor(GameObject& root);
    void ForEachLiveRoot(const std::function<bool(GameObject&)>& visit) const;

private:
    void LoadPending();
    void StartPending();
    void FixedSteps();
    void RunList(int which);
    void DestroyPending();
    void WakeTree(GameObject& root);
    /// Starts a scene: roots marked to survive while it was built join the survivors, then
    /// every root it began with wakes, even one that leaves it on the way.
    void WakeRoots(Scene& scene);
    void Awaken(Behaviour& b);
    void Enable(Behaviour& b);
    void Disable(Behaviour& b, bool stopRoutines);
    void AddToLists(Behaviour& b);
    void RemoveFromLists(Behaviour& b);
    void EndBehaviour(Behaviour& b);
    void EndTree(GameObject& root);
    void EndScene(std::unique_ptr<Scene> scene);
    const SceneEntry* FindEntry(int index) const;
    const SceneEntry* FindEntry(std::string_view name) const;
    /// Builds a scene whole, now (an immediate load).
    void BuildWhole(Scene& scene, const SceneEntry& entry);
    /// Runs a background load's steps as this frame's share allows; true once it is ready.
    bool Prepare(AsyncOperation& op, double deadline);
    /// Runs steps of a scene's build with that scene as the one objects are made in.
    void RunSteps(Scene& scene, SceneBuild& build, bool whole);
    void AbandonBackgroundLoads();

    EngineConfig config_;
    TimeState time_;
    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    Scene* building_ = nullptr;
    /// The scene whose objects are being switched off and destroyed; objects made by their
    /// OnDisable / OnDestroy join it and go with it.
    Scene* ending_ = nullptr;
    const SceneEntry* pendingLoad_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    int constructionDepth_ = 0;
    std::vector<Ref<GameObject>> constructedRoots_;
    std::vector<Behaviour*> startQueue_;
    std::vector<Behaviour*> lists_[3];
    int listHoles_ = 0;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<std::pair<double, Ref<GameObject>>> delayedDestroys_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    InvokeScheduler invokes_;
    RoutineScheduler routines_;
    std::unique_ptr<PrefsStore> prefs_;
    std::minstd_rand random_;
    uint32_t seedsHandedOut_ = 0;
    std::unique_ptr<PrepareWorker> preparation_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemByType_;
    bool quitRequested_ = false;
    double lastRealClock_ = -1.0;
};

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systemByType_[std::type_index(typeid(T))] = s.get();
    systems_.push_back(std::move(s));
    return ref;
}

template <class T>
T* Engine::GetSystem() const {
    auto it = systemByType_.find(std::type_index(typeid(T)));
    return it == systemByType_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T>
T& Engine::GetOrAddSystem() {
    if (T* s = GetSystem<T>()) return *s;
    return AddSystem<T>();
}

}  // namespace bv
