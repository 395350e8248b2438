#pragma once
// The one worker thread the local service SDKs (ads, consent, analytics) answer from, as a
// real SDK answers from its own threads. A job is submitted with the real-clock time it is
// due at; the worker runs it once the engine's real clock has reached that time, and what the
// job hands back runs on the main thread in step 2 of that same frame, before any behaviour
// sees the frame. So a service's events are raised off the main thread, and every handler
// still runs on it, in a repeatable frame even in fixed frame time runs.
//
// A frame with nothing due costs one comparison: the worker is only woken, and waited for,
// when a job falls due.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"

namespace bv {

class ServiceWorker : public EngineSystem {
public:
    /// Runs on the main thread. It must not outlive what it names, so it carries plain data
    /// (ids, outcomes) and looks the rest up when it runs.
    using Continuation = std::function<void()>;
    /// Runs on the worker thread; it must touch nothing of the game.
    using Work = std::function<Continuation()>;

    ServiceWorker() = default;
    /// Jobs still waiting are dropped unrun; the thread is joined.
    ~ServiceWorker() override;
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    /// The running engine's worker, added on first use.
    static ServiceWorker& Current();

    /// Queues `work` to run once the real clock reaches `due` (seconds of
    /// `Time::RealTime()`); a time already past is due at the next frame.
    void Submit(double due, Work work);
    /// Hands `call` back on the main thread once the real clock reaches `due`, through the
    /// worker like any answer; `call` itself never leaves the main thread, so it may hold
    /// what it likes.
    void Schedule(double due, std::function<void()> call);
    /// Submitted and not yet handed back.
    int Pending() const { return static_cast<int>(dueTimes_.size()) + released_ - delivered_; }

    void OnFrameBegin() override;
    /// Hands back everything due by `now` (the engine's real clock in step 2).
    void Pump(double now);

private:
    struct Job {
        double due = 0.0;
        uint64_t seq = 0;
        Work work;
    };
    void Run();
    void RunCall(uint64_t ticket);

    // Main thread only.
    std::vector<double> dueTimes_;  // min-heap of the due times of jobs not yet released
    int released_ = 0;              // jobs the worker was allowed to run
    int delivered_ = 0;             // continuations handed back
    uint64_t nextSeq_ = 0;
    uint64_t nextCall_ = 1;
    std::unordered_map<uint64_t, std::function<void()>> calls_;

    // Shared with the worker, under `mutex_`.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::vector<Job> jobs_;  // min-heap by (due, seq)
    std::vector<Continuation> done_;
    double clock_ = -1.0;
    int ran_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace bv
