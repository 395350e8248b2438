#pragma once
// Routines: C++20 coroutines owned by a behaviour. Starting one runs it at once up to its
// first wait; the engine resumes it when the wait is over (see docs/architecture.md for
// where in the frame each kind of wait ends).
//
//   Routine Tutorial() { Say("..."); co_await WaitSeconds(5); Say("..."); }
//   StartRoutine(Tutorial());

#include <coroutine>
#include <cstdint>
#include <functional>

namespace bv {

class Behaviour;
struct RoutineRecord;

enum class RoutineWait : uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0.0;
        uint64_t frame = 0;
        std::function<bool()> condition;
        std::coroutine_handle<> continuation;
        RoutineRecord* record = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine starts it now as a child of the awaiting one (same owner) and
    /// resumes the parent right after the child ends.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

    /// Hands the coroutine over to its new owner (the engine's scheduler).
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

/// Names a started routine so that it can be stopped; reads as not running once it ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t Id() const { return id_; }
    bool IsRunning() const;

private:
    uint64_t id_ = 0;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (held while the time scale is 0).
struct WaitSeconds : detail::WaitBase {
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

/// Waits this many seconds of real time (runs on while the game is paused).
struct WaitRealSeconds : detail::WaitBase {
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
    float seconds;
};

/// Resumes in the next frame's frame step.
struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const;
};

/// Resumes after this frame is drawn.
struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const;
};

/// Resumes once the condition holds; checked each frame when web answers are handed over,
/// which is how a routine waits on a web request.
struct WaitUntil : detail::WaitBase {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h);
    std::function<bool()> condition;
};

}  // namespace bv
