/*
 * Runs the program a frame at a time: Frame advances the clocks, swaps scenes if asked, then gives
 * control to systems, behaviours, delayed calls and routines, and destroys objects last. A
 * behaviour comes in through Awaken and Enable, waits in the start queue, and joins the per-step
 * lists once Start has run; EndBehaviour takes it out again. Callbacks may create, destroy or load
 * while a loop is running, so loops go by index, removed list entries turn null, and scene loads
 * and destruction are queued. While constructionDepth_ is above zero nothing wakes, so half-built
 * objects get no callbacks.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/prepared.h"
#include "platform/storage/prefs.h"
#include "platform/web/web_request_system.h"

namespace bv {
namespace {

// Set by the constructor and cleared by the destructor; a plain pointer without synchronisation.
Engine* gCurrent = nullptr;

// These numbers index lists_, kListBits and Behaviour::listIndex_ alike, so the three must keep
// the same order.
constexpr int kFixedList = 0;
constexpr int kUpdateList = 1;
constexpr int kLateList = 2;
constexpr uint8_t kListBits[3] = {detail::kStepFixed, detail::kStepUpdate, detail::kStepLate};

// Starts with the closing quote of the scene name: RunSteps puts "Scene '" and the name in front
// and the reason behind.
constexpr const char* kBuiltInPart = "' was built only in part: ";

// The steady clock never runs backwards, but its zero point is arbitrary, so only differences
// between two readings mean anything.
double RealClockSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An exception_ptr can only be looked into by rethrowing it. It must not be null; RunSteps tests
// that before calling.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}

}  // namespace

// config_ is declared before random_, so it is already filled when the seed is read from it; the
// moved-from parameter is not used again.
Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.randomSeed) {
    if (gCurrent) {
        std::fprintf(stderr, "Only one engine may run at a time\n");
        std::abort();
    }
    // Set before the rest is made, so code called from this constructor can already reach
    // Current(), though the engine is not complete yet.
    gCurrent = this;
    time_.fixedDeltaTime = config_.fixedDeltaTime;
    time_.maximumDeltaTime = config_.maximumDeltaTime;
    prefs_ = config_.dataDir.empty()
                 ? std::make_unique<PrefsStore>()
                 : std::make_unique<PrefsStore>(config_.dataDir, config_.product.settingsTag);
    PrefsStore::SetCurrent(prefs_.get());
    preparation_ = std::make_unique<PrepareWorker>();
    // An empty scene stands in until the first load, so CreationScene has somewhere to put objects
    // from the start.
    active_ = std::make_unique<Scene>(-1, "");
    survivors_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    // Cheap until the first request: the worker thread starts with it.
    AddSystem<WebRequestSystem>().Queue().SetUserAgent(config_.product.userAgent);
}

Engine::~Engine() {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneEnding();
    // Moving active_ out leaves it null during the teardown, which makes CreationScene fall back
    // to ending_ for objects made by OnDisable or OnDestroy.
    EndScene(std::move(active_));
    EndScene(std::move(survivors_));
    AbandonBackgroundLoads();
    routines_.Sweep();
    // The job in hand is finished first; what it makes touches no object.
    preparation_.reset();
    // Comes after the scenes have ended, so settings changed in an OnDestroy are still saved.
    prefs_->Flush();
    // Systems go after the objects, whose colliders and sources still talk to them.
    systemByType_.clear();
    while (!systems_.empty()) systems_.pop_back();
    PrefsStore::SetCurrent(nullptr);
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        std::fprintf(stderr, "No engine is running: create a bv::Engine first\n");
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

void Engine::SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }

// The result points into buildList_ and holds until SetBuildList replaces the list. If entries
// share an index, the first one wins.
const SceneEntry* Engine::FindEntry(int index) const {
    for (const auto& e : buildList_) {
        if (e.index == index) return &e;
    }
    return nullptr;
}

const SceneEntry* Engine::FindEntry(std::string_view name) const {
    for (const auto& e : buildList_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Only notes the request; the swap happens at the start of the next Frame. A later valid request
// replaces this one, while an unknown scene leaves an earlier request standing.
void Engine::LoadScene(int buildIndex) {
    const SceneEntry* e = FindEntry(buildIndex);
    if (!e) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return;
    }
    pendingLoad_ = e;
}

void Engine::LoadScene(std::string_view name) {
    const SceneEntry* e = FindEntry(name);
    if (!e) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build list");
        return;
    }
    pendingLoad_ = e;
}

// Does not return null: an unknown index gives an operation that is already abandoned and never
// queued. The engine shares ownership, so the load goes on even if the caller drops its handle.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->index_ = buildIndex;
    if (!FindEntry(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        op->abandoned_ = true;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

// Negative scales become 0. The argument order matters for NaN too: the comparison fails and max
// returns its first argument, 0.
void Engine::SetTimeScale(float scale) { time_.timeScale = std::max(0.0f, scale); }

// A scene under construction comes first, so objects made by a background build land in that scene
// and not in the one being played. ending_ counts only while active_ is moved out.
Scene* Engine::CreationScene() const {
    if (building_) return building_;
    return active_ ? active_.get() : ending_;
}

// Scenes staged in the background are not live, nor is a scene being ended, since its pointer has
// already been moved out. Activation and enable changes on their objects therefore trigger no
// callbacks.
bool Engine::IsLive(const GameObject& go) const {
    return go.scene_ == active_.get() || go.scene_ == survivors_.get();
}

// --- frame ------------------------------------------------------------------------------

void Engine::Frame() {
    // Clocks.
    double unscaled = config_.frameTime;
    if (!config_.fixedFrameTime) {
        double now = RealClockSeconds();
        // The first frame has no earlier reading (lastRealClock_ starts at -1), so it takes the
        // configured frame time.
        unscaled = lastRealClock_ < 0.0 ? config_.frameTime : now - lastRealClock_;
        lastRealClock_ = now;
    }
    time_.unscaledDeltaTime = static_cast<float>(unscaled);
    time_.realTime += unscaled;
    // The clocks add up in double precision so long runs stay exact.
    double scaled =
        std::min(unscaled, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
    // The cap comes before the scale and touches game time only. A 2 s stall at scale 0.5 with a
    // cap of 1/3 s adds about 0.167 s to gameTime but the full 2 s to realTime.
    time_.deltaTime = static_cast<float>(scaled);
    time_.gameTime += scaled;
    ++time_.frameCount;

    // 1. Scene loads.
    LoadPending();
    // 2. Input, answers from other threads, routines waiting on them.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameBegin();
    routines_.ResumeWaiting(RoutineWait::Until, time_.gameTime, time_.realTime, time_.frameCount);
    // 3. Start steps.
    StartPending();
    // 4. Physics steps due.
    FixedSteps();
    // 5. Frame steps.
    RunList(kUpdateList);
    // 6. Delayed calls and routines.
    invokes_.FireDue(time_.gameTime);
    routines_.ResumeWaiting(RoutineWait::GameTime, time_.gameTime, time_.realTime,
                            time_.frameCount);
    routines_.ResumeWaiting(RoutineWait::RealTime, time_.gameTime, time_.realTime,
                            time_.frameCount);
    routines_.ResumeWaiting(RoutineWait::NextFrame, time_.gameTime, time_.realTime,
                            time_.frameCount);
    // 7. Late steps.
    RunList(kLateList);
    // 8. Drawing.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnDraw();
    // 9. End of frame.
    routines_.ResumeWaiting(RoutineWait::EndOfFrame, time_.gameTime, time_.realTime,
                            time_.frameCount);
    // 10. Destruction and saved settings.
    DestroyPending();
    prefs_->Flush();
}

void Engine::RunFrames(int count) {
    // Quit is looked at between frames, so the frame that asks for it still runs to its end.
    for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

bool Engine::RepeatableLoads() const {
    return config_.loadPacing == LoadPacing::Repeatable ||
           (config_.loadPacing == LoadPacing::Auto && config_.fixedFrameTime);
}

// Failures come back as an exception_ptr, so building_ and the depth are restored before the error
// is reported. With whole set the build runs to its end, otherwise it takes one step.
void Engine::RunSteps(Scene& scene, SceneBuild& build, bool whole) {
    Scene* previous = building_;
    building_ = &scene;
    BeginConstruction();
    std::exception_ptr error = whole ? build.RunToEnd() : build.Step();
    building_ = previous;
    // Lowered by hand because EndConstruction would wake the collected roots, which is left to
    // WakeRoots.
    --constructionDepth_;
    // The scene wakes when it starts, not when a step ends.
    constructedRoots_.clear();
    // A builder that fails leaves what it made: the scene still starts and its components
    // test for what is missing, as they do for anything else.
    if (error) Log::Error("Scene '" + scene.Name() + kBuiltInPart + Describe(error));
}

void Engine::BuildWhole(Scene& scene, const SceneEntry& entry) {
    SceneBuild build = entry.build.Begin(scene);
    RunSteps(scene, build, true);
}

bool Engine::Prepare(AsyncOperation& op, double deadline) {
    SceneBuild& build = op.build_;
    if (RepeatableLoads()) {
        // To the next step's end, waiting for the data it needs: the same frames every run.
        RunSteps(*op.staged_, build, false);
        // Goes on only while the build waits for data, so the frame ends after the first step that
        // leaves nothing to wait for.
        while (!build.Done() && build.WaitingFor()) {
            build.WaitingFor()->Wait();
            RunSteps(*op.staged_, build, false);
        }
        return build.Done();
    }
    // The deadline is checked after a step, never during one. With 4 ms left and steps of 1.5 ms,
    // three run and end at 4.5 ms. A load reached after the deadline still gets one step, unless
    // its data is unfinished.
    do {
        if (const auto& job = build.WaitingFor(); job && !job->IsDone()) {
            // Its worker may have ended with an earlier engine: this one takes it up.
            preparation_->Submit(job);
            return false;
        }
        RunSteps(*op.staged_, build, false);
    } while (!build.Done() && RealClockSeconds() < deadline);
    return build.Done();
}

// Callers may still hold these operations and can tell from abandoned_ that they will not finish.
// Staged scenes are freed without EndScene: their behaviours never woke, so no OnDisable or
// OnDestroy is due.
void Engine::AbandonBackgroundLoads() {
    for (auto& op : asyncLoads_) {
        op->abandoned_ = true;
        // The steps go first: they may still point at objects of their scene.
        op->build_ = SceneBuild();
        op->staged_.reset();
    }
    asyncLoads_.clear();
}

void Engine::LoadPending() {
    if (pendingLoad_) {
        const SceneEntry* entry = pendingLoad_;
        // Cleared before anything wakes, so a LoadScene called from an Awake of the new scene is
        // kept for the next frame.
        pendingLoad_ = nullptr;
        AbandonBackgroundLoads();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneEnding();
        EndScene(std::move(active_));
        active_ = std::make_unique<Scene>(entry->index, entry->name);
        BuildWhole(*active_, *entry);
        WakeRoots(*active_);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnSceneStarted();
        return;
    }
    // Every background load shares this frame's budget.
    const double deadline = RealClockSeconds() + config_.loadStepBudget;
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        // The copy keeps the operation alive after it is erased below, and stays valid if a build
        // step requests another load and the vector reallocates.
        std::shared_ptr<AsyncOperation> op = asyncLoads_[i];
        // The scene is made at the load's first turn here, not when it was requested.
        if (!op->staged_) {
            const SceneEntry* entry = FindEntry(op->index_);
            op->staged_ = std::make_unique<Scene>(entry->index, entry->name);
            op->staged_->held_ = true;
            op->build_ = entry->build.Begin(*op->staged_);
        }
        if (!op->ready_ && Prepare(*op, deadline)) {
            op->ready_ = true;
            op->build_ = SceneBuild();
            // A finished load stays at 0.9 until allowSceneActivation is set; 1.0 is reached only
            // after its roots have woken.
            op->progress_ = 0.9f;
        }
        if (op->ready_ && op->allowSceneActivation) {
            // Taken off the list first, or AbandonBackgroundLoads would free the very scene about
            // to start.
            asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
            AbandonBackgroundLoads();
            for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnSceneEnding();
            EndScene(std::move(active_));
            // The Scene keeps its address, so its objects' scene_ pointers now match active_ and
            // IsLive turns true for them.
            active_ = std::move(op->staged_);
            active_->held_ = false;
            WakeRoots(*active_);
            op->progress_ = 1.0f;
            op->done_ = true;
            for (size_t k = 0; k < systems_.size(); ++k) systems_[k]->OnSceneStarted();
            return;
        }
    }
}

// The size is read again on each pass, so behaviours queued by a Start get their own Start in the
// same frame.
void Engine::StartPending() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        b->startQueued_ = false;
        // A behaviour that is switched off right now leaves the queue unstarted; the next Enable
        // queues it again.
        if (b->destroyed_ || b->started_ || !b->IsActiveAndEnabled()) continue;
        // Set before the call, so an Enable triggered from inside Start does not queue it a second
        // time.
        b->started_ = true;
        b->Start();
        // Joins the lists only after Start, so no per-frame step can come before it. The first
        // Update follows in this same frame.
        if (!b->destroyed_) AddToLists(*b);
    }
    startQueue_.clear();
}

// Steps are counted against total game time, so no remainder is carried and no drift builds up.
// With 1/60 s frames and 0.02 s steps, frame 1 (0.0167) runs none, frame 2 (0.0333) runs step 1,
// and six frames run five. The 1e-9 lets a step run when rounding leaves gameTime a hair short.
// fixedDeltaTime must be above zero for the loop to end.
void Engine::FixedSteps() {
    const double step = time_.fixedDeltaTime;
    while (static_cast<double>(time_.fixedStepCount + 1) * step <= time_.gameTime + 1e-9) {
        ++time_.fixedStepCount;
        time_.inFixedStep = true;
        RunList(kFixedList);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
}

// A callback may null entries through RemoveFromLists, but lists shrink only in DestroyPending, so
// the index stays valid.
void Engine::RunList(int which) {
    auto& list = lists_[which];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        // Disabled or inactive behaviours keep their place and are passed over, so switching one
        // back on needs no new entry and keeps its order.
        if (!b || !b->enabled_ || !b->GetGameObject()->activeInHierarchy_) continue;
        switch (which) {
            case kFixedList:
                b->FixedUpdate();
                break;
            case kUpdateList:
                b->Update();
                break;
            default:
                b->LateUpdate();
                break;
        }
    }
}

// Bits 1 and 4 (steps_ of 5) put a behaviour in lists 0 and 2. An index of -1 means not listed,
// which also prevents a double entry.
void Engine::AddToLists(Behaviour& b) {
    for (int l = 0; l < 3; ++l) {
        if ((b.steps_ & kListBits[l]) && b.listIndex_[l] < 0) {
            b.listIndex_[l] = static_cast<int>(lists_[l].size());
            lists_[l].push_back(&b);
        }
    }
}

// Entries are nulled, not erased, because RunList or StartPending may be walking the same vector
// further up the stack.
void Engine::RemoveFromLists(Behaviour& b) {
    for (int l = 0; l < 3; ++l) {
        if (b.listIndex_[l] >= 0) {
            lists_[l][static_cast<size_t>(b.listIndex_[l])] = nullptr;
            b.listIndex_[l] = -1;
            ++listHoles_;
        }
    }
    if (b.startQueued_) {
        std::replace(startQueue_.begin(), startQueue_.end(), &b, static_cast<Behaviour*>(nullptr));
        b.startQueued_ = false;
    }
}

// --- lifecycle --------------------------------------------------------------------------

void Engine::Awaken(Behaviour& b) {
    if (b.destroyed_) return;
    if (!b.awoken_) {
        // Set before the call, so being activated again from within Awake does not run it twice.
        b.awoken_ = true;
        b.Awake();
    }
    // Read after Awake, which may have switched the behaviour off. Also reached when an object
    // that woke earlier becomes active again.
    if (b.enabled_ && b.GetGameObject()->activeInHierarchy_) Enable(b);
}

void Engine::Enable(Behaviour& b) {
    if (b.enabledCalled_ || b.destroyed_) return;
    b.enabledCalled_ = true;
    b.OnEnable();
    // Queued even if OnEnable has just disabled the behaviour; StartPending checks the state
    // again.
    if (!b.started_ && !b.startQueued_ && !b.destroyed_) {
        b.startQueued_ = true;
        startQueue_.push_back(&b);
    }
}

// enabledCalled_ pairs each OnDisable with one OnEnable. Routines stop when the object is
// deactivated or the behaviour ends, but go on when only the behaviour's own switch is turned off.
void Engine::Disable(Behaviour& b, bool stopRoutines) {
    if (b.enabledCalled_) {
        b.enabledCalled_ = false;
        b.OnDisable();
    }
    if (stopRoutines) routines_.StopAll(b);
}

void Engine::WakeTree(GameObject& root) {
    if (!root.activeInHierarchy_) return;
    Ref<GameObject> keep(&root);
    // An Awake may add components, which usually wake at once; meeting them again here is
    // harmless, as Awaken repeats neither callback.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(root.components_[i].get())) Awaken(*b);
        // An Awake may destroy or deactivate its own object, so both are checked before the next
        // component is touched.
        if (!keep || !root.activeInHierarchy_) return;
    }
    if (root.children_.empty()) return;
    // An Awake may move a child elsewhere (SetParent), so walk the children there were.
    std::vector<Ref<GameObject>> children;
    children.reserve(root.children_.size());
    for (auto& c : root.children_) children.emplace_back(c.get());
    for (auto& c : children) {
        if (c) WakeTree(*c);
    }
}

void Engine::WakeRoots(Scene& scene) {
    // An Awake may move its root out of the list (DontDestroyOnLoad, SetParent) or add
    // roots, so walk a copy taken first; roots made meanwhile woke when they were made.
    std::vector<Ref<GameObject>> roots;
    roots.reserve(scene.roots_.size());
    for (auto& r : scene.roots_) roots.emplace_back(r.get());
    std::vector<const GameObject*> marked;
    marked.swap(scene.survivorsOnStart_);
    // Marked roots move before anything wakes, so their Awake already sees the survivor scene. The
    // marks are only compared with the roots present, never dereferenced, since a marked object
    // may be gone by now.
    for (const GameObject* m : marked) {
        for (auto& r : scene.roots_) {
            if (r.get() == m) {
                MakeSurvivor(*r);
                // MakeSurvivor has just changed roots_, so this loop must not go on.
                break;
            }
        }
    }
    for (auto& r : roots) {
        if (r) WakeTree(*r);
    }
}

void Engine::EndConstruction(GameObject* root) {
    if (root) constructedRoots_.emplace_back(root);
    // Only the outermost construction wakes anything; nested ones just add their root.
    if (--constructionDepth_ > 0) return;
    std::vector<Ref<GameObject>> roots;
    // Swapped out first, because an Awake may construct more objects and add to constructedRoots_.
    roots.swap(constructedRoots_);
    for (auto& r : roots) {
        if (r && IsLive(*r)) WakeTree(*r);
    }
}

// Nothing is lost by returning early: such a behaviour wakes later through WakeTree or when its
// object is activated.
void Engine::OnBehaviourAdded(Behaviour& b) {
    GameObject& go = *b.GetGameObject();
    if (constructionDepth_ > 0 || !IsLive(go) || !go.activeInHierarchy_) return;
    Awaken(b);
}

// Handles the components of this one object; children are not visited here.
void Engine::OnActivationChanged(GameObject& go, bool nowActive) {
    if (constructionDepth_ > 0 || !IsLive(go)) return;
    Ref<GameObject> keep(&go);
    for (size_t i = 0; i < go.components_.size() && keep; ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b) continue;
        if (nowActive) {
            Awaken(*b);
        } else {
            Disable(*b, true);
        }
    }
}

void Engine::OnEnabledChanged(Behaviour& b) {
    GameObject& go = *b.GetGameObject();
    // Before Awake there is nothing to do, as Awaken reads enabled_ itself.
    if (!b.awoken_ || !IsLive(go) || !go.activeInHierarchy_) return;
    if (b.enabled_) {
        Enable(b);
    } else {
        Disable(b, false);
    }
}

void Engine::EndBehaviour(Behaviour& b) {
    if (b.destroyed_) return;
    Disable(b, true);
    // A behaviour that never woke gets no OnDestroy.
    if (b.awoken_) b.OnDestroy();
    b.destroyed_ = true;
    // Clearing comes after the callbacks, so delayed calls and routines started in OnDisable or
    // OnDestroy go too.
    invokes_.Cancel(b, {}, false);
    routines_.StopAll(b);
    RemoveFromLists(b);
}

// Ends the parent before its children and frees nothing; the caller releases the memory
// afterwards.
void Engine::EndTree(GameObject& root) {
    root.destroying_ = true;
    for (size_t i = 0; i < root.components_.size(); ++i) {
        if (auto* b = dynamic_cast<Behaviour*>(root.components_[i].get())) EndBehaviour(*b);
    }
    for (size_t i = 0; i < root.children_.size(); ++i) EndTree(*root.children_[i]);
}

void Engine::EndScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    Scene* previous = ending_;
    ending_ = scene.get();
    // The size is read each time, so roots added by an OnDestroy are ended as well.
    for (size_t i = 0; i < scene->roots_.size(); ++i) EndTree(*scene->roots_[i]);
    ending_ = previous;
    routines_.Sweep();
    // Freed only after each tree has ended, so the callbacks can still reach other objects of the
    // scene.
    scene.reset();
}

// A delay runs in game time, so a time scale of 0 holds it, and the object is not marked until it
// is due. If it is destroyed sooner, the Ref comes back empty.
void Engine::QueueDestroy(GameObject& go, float delay) {
    if (delay > 0.0f) {
        delayedDestroys_.emplace_back(time_.gameTime + delay, Ref<GameObject>(&go));
        return;
    }
    // The whole tree is marked at once, though its callbacks and release wait for DestroyPending.
    go.ForEachInTree([](GameObject& o) { o.destroying_ = true; });
    destroyQueue_.emplace_back(&go);
}

void Engine::QueueDestroy(Component& c) { componentDestroyQueue_.emplace_back(&c); }

void Engine::MakeSurvivor(GameObject& root) {
    if (root.parent_) {
        Log::Error("DontDestroyOnLoad only works for root objects: " + root.name_);
        return;
    }
    if (root.scene_ == survivors_.get()) return;
    if (building_ && root.scene_ == building_) {
        // Built, not yet started (possibly held in the background): it leaves its scene
        // when that scene starts, and wakes with it.
        building_->survivorsOnStart_.push_back(&root);
        return;
    }
    std::unique_ptr<GameObject> owned = root.DetachFromParent();
    if (!owned) return;
    // The whole tree changes scene, since IsLive looks at each object's own scene_.
    owned->ForEachInTree([&](GameObject& o) { o.scene_ = survivors_.get(); });
    survivors_->roots_.push_back(std::move(owned));
}

// Due delayed destroys are moved to the queue first, so they go in this same frame.
void Engine::DestroyPending() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].first <= time_.gameTime) {
            if (GameObject* go = delayedDestroys_[i].second.Get()) QueueDestroy(*go, 0.0f);
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue_);
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c)) EndBehaviour(*b);
            routines_.Sweep();
            auto& list = c->GetGameObject()->components_;
            // Looked up after EndBehaviour, whose callbacks may have changed the component list.
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        // One pass ends every tree and a second frees them, so an OnDestroy can still reach other
        // objects of the same batch. A child queued along with its parent is already gone by its
        // turn, and its Ref is empty.
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) EndTree(*go);
        }
        routines_.Sweep();
        for (auto& ref : objects) {
            if (GameObject* go = ref.Get()) go->DetachFromParent().reset();
        }
    }
    // Holes are counted over all three lists, and the 65th triggers packing. [A, null, B] becomes
    // [A, B] and B's index drops from 2 to 1. This must stay outside RunList, whose position would
    // otherwise shift.
    if (listHoles_ > 64) {
        for (int l = 0; l < 3; ++l) {
            auto& list = lists_[l];
            size_t out = 0;
            for (Behaviour* b : list) {
                if (!b) continue;
                b->listIndex_[l] = static_cast<int>(out);
                list[out++] = b;
            }
            list.resize(out);
        }
        listHoles_ = 0;
    }
}

// Visits the active scene, then the survivors, and stops altogether once visit returns false.
// Scenes staged in the background are left out.
void Engine::ForEachLiveRoot(const std::function<bool(GameObject&)>& visit) const {
    for (const Scene* s : {active_.get(), survivors_.get()}) {
        if (!s) continue;
        for (size_t i = 0; i < s->roots_.size(); ++i) {
            if (!visit(*s->roots_[i])) return;
        }
    }
}

}  // namespace bv
