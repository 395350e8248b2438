#pragma once
// A scene builder in steps: a coroutine that makes the scene's objects a piece at a time, so
// a background load can spread them over frames while the running scene stays smooth.
//
//   SceneBuild BuildLevel(Scene& scene) {
//       auto meshes = Prepared<CityMeshes>::Start(MergeCity);  // made on the worker
//       Sky(scene.GetRenderSettings());
//       co_await NextStep();                  // the load may go on in a later frame
//       Blocks(co_await meshes);              // waits for the worker, not on the frame
//       co_await BuildHud();                  // another builder in steps, run in place
//   }
//
// Objects of a scene being built belong to it alone until it starts, and nothing else can
// reach them, so a builder may keep plain pointers to them across its steps. The engine runs
// the steps (docs/architecture.md, "Scenes"); `RunToEnd` runs them all at once where a scene
// or a part of one is wanted whole.

#include <coroutine>
#include <exception>
#include <memory>

namespace bv {

namespace detail {
class PreparedJob;
}

class [[nodiscard]] SceneBuild {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        /// The outermost build of a nest; it keeps the state of the whole nest.
        promise_type* root = this;
        /// On the root: the innermost build, where the next step goes on.
        Handle current;
        /// On the root: data the current step waits for, null when it can go on.
        std::shared_ptr<detail::PreparedJob> waitingFor;
        /// The build that awaits this one, resumed when this one ends.
        Handle parent;
        std::exception_ptr error;

        SceneBuild get_return_object() { return SceneBuild(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    SceneBuild() = default;
    SceneBuild(SceneBuild&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    SceneBuild& operator=(SceneBuild&& o) noexcept;
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;
    /// Stops a build where it stands: what it made so far stays in its scene.
    ~SceneBuild();

    /// True once every step has run (an empty build is done).
    bool Done() const { return !h_ || h_.done(); }
    /// Data the next step waits for, or null when it can run now.
    const std::shared_ptr<detail::PreparedJob>& WaitingFor() const;
    /// Runs the next step: up to the next `NextStep`, to data that is not ready yet, or to
    /// the end. Returns the build's error once it ended with one (else null).
    std::exception_ptr Step();
    /// Runs every step now, making data that is not ready yet on this thread or waiting for
    /// the worker that makes it. Returns the build's error, if any.
    std::exception_ptr RunToEnd();

    /// Awaiting a build runs it in place, step by step, as part of the awaiting one; an
    /// error in it goes on in the awaiting build.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const;

private:
    explicit SceneBuild(Handle h) : h_(h) {}
    Handle h_;
};

/// Ends a step of a build: a background load goes on from here when its frame has time.
struct NextStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(SceneBuild::Handle) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace bv
