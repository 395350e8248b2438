#pragma once
// Data a scene needs that takes long to make and touches no object (merged meshes, sounds
// made from samples, collider lists): made on the engine's preparation worker while frames
// go on. A builder in steps awaits it; the step that needs it runs once it is there.
//
//   static const Prepared<Meshes> meshes = Prepared<Meshes>::Start(MergeCity);
//   const Meshes& m = co_await meshes;    // in a SceneBuild
//   const Meshes& m = meshes.Get();       // anywhere on the main thread: waits, or makes it
//
// The work runs once, on the worker or, when somebody needs it before the worker took it
// up, on the thread that needs it. It must not touch objects, the engine or the log.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/scene/scene_build.h"

namespace bv {

namespace detail {

/// One piece of work and whether it is done. Shared by its `Prepared` handles and the
/// worker's queue; whoever takes it up first runs it.
class PreparedJob {
public:
    explicit PreparedJob(std::function<void()> work) : work_(std::move(work)) {}
    PreparedJob(const PreparedJob&) = delete;
    PreparedJob& operator=(const PreparedJob&) = delete;

    bool IsDone() const { return phase_.load(std::memory_order_acquire) == kDone; }
    bool IsQueued() const { return phase_.load(std::memory_order_acquire) == kQueued; }
    /// Waits until it is done; runs it here when nobody has taken it up yet.
    void Wait();
    /// Worker: runs it unless somebody else took it up. Returns whether it ran here.
    bool RunIfFree();
    /// Marks it queued on a worker; false when it already is, runs or ran.
    bool MarkQueued();
    /// A worker that shuts down hands it back unrun, so another can take it up.
    void Unqueue();
    /// What the work threw, rethrown to whoever uses the result.
    std::exception_ptr Error() const { return error_; }

private:
    enum Phase : int { kIdle, kQueued, kRunning, kDone };
    bool Claim();
    void Run();

    std::atomic<int> phase_{kIdle};
    std::function<void()> work_;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable done_;
};

/// Hands the job to the running engine's preparation worker; without an engine, or with
/// repeatable loads, it waits for its first use.
void SubmitToEngine(const std::shared_ptr<PreparedJob>& job);

}  // namespace detail

template <class T>
class Prepared {
public:
    Prepared() = default;

    /// Starts making the value: on the running engine's worker at once (real-time play),
    /// else when first needed. `make` must stay off objects, the engine and the log.
    static Prepared Start(std::function<T()> make) {
        Prepared p;
        auto value = std::make_shared<std::optional<T>>();
        p.value_ = value;
        p.job_ = std::make_shared<detail::PreparedJob>(
            [value, make = std::move(make)] { value->emplace(make()); });
        detail::SubmitToEngine(p.job_);
        return p;
    }

    bool IsReady() const { return job_ && job_->IsDone(); }
    /// Main thread, outside a build in steps: the value, waited for or made here.
    const T& Get() const {
        job_->Wait();
        return Value();
    }

    // Awaited in a SceneBuild: the step goes on once the value is there.
    bool await_ready() const { return IsReady(); }
    void await_suspend(SceneBuild::Handle h) const {
        // The worker may have let go of it (an engine that ended); the engine takes it up
        // again when it looks at what the build waits for.
        h.promise().root->waitingFor = job_;
    }
    const T& await_resume() const { return Value(); }

private:
    const T& Value() const {
        if (std::exception_ptr e = job_->Error()) std::rethrow_exception(e);
        return **value_;
    }

    std::shared_ptr<detail::PreparedJob> job_;
    std::shared_ptr<std::optional<T>> value_;
};

}  // namespace bv
