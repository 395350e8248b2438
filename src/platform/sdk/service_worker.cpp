/*
 * Runs jobs on one background thread and brings their answers back to the main thread. Submit
 * notes each due time twice, in a heap only the main thread reads and in the locked job heap. Pump
 * counts what has fallen due, moves the shared clock on, wakes the worker and waits for its count
 * of finished jobs to catch up, then calls the answers. Schedule takes the same path with a ticket
 * in place of real work.
 */
#include "platform/sdk/service_worker.h"

#include <algorithm>
#include <chrono>

#include "platform/core/log.h"
#include "platform/time/time.h"

namespace bv {
namespace {

// A job is a few comparisons and copies; a worker that has not answered by then is stuck
// (or the machine is), and the frame goes on with what is ready.
constexpr auto kWaitLimit = std::chrono::seconds(2);
constexpr double kClockSlack = 1e-7;

constexpr std::string_view kSlowWorkerKey = "service worker slow";
constexpr std::string_view kSlowWorkerText =
    "service worker: answers are late; they are handed over in a later frame";

// The standard heaps keep the largest element in front, so this reversed order puts the earliest
// job there. Equal times go by sequence number: of two jobs due at 1.0, number 4 runs before
// number 5.
bool Later(double aDue, uint64_t aSeq, double bDue, uint64_t bSeq) {
    return aDue > bDue || (aDue == bDue && aSeq > bSeq);
}

}  // namespace

ServiceWorker::~ServiceWorker() {
    {
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

ServiceWorker& ServiceWorker::Current() {
    return Engine::Current().GetOrAddSystem<ServiceWorker>();
}

void ServiceWorker::Submit(double due, Work work) {
    dueTimes_.push_back(due);
    std::push_heap(dueTimes_.begin(), dueTimes_.end(), std::greater<>());
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({due, nextSeq_++, std::move(work)});
        std::push_heap(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return Later(a.due, a.seq, b.due, b.seq);
        });
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void ServiceWorker::Schedule(double due, std::function<void()> call) {
    uint64_t ticket = nextCall_++;
    calls_.emplace(ticket, std::move(call));
    // Only the ticket travels through the worker; the call stays in `calls_`, which the main
    // thread alone touches.
    Submit(due, [this, ticket] { return Continuation([this, ticket] { RunCall(ticket); }); });
}

void ServiceWorker::RunCall(uint64_t ticket) {
    auto it = calls_.find(ticket);
    if (it == calls_.end()) return;
    // Taken out of the map before it runs, since the call may schedule another and so change the
    // map.
    std::function<void()> call = std::move(it->second);
    calls_.erase(it);
    if (call) call();
}

void ServiceWorker::OnFrameBegin() { Pump(Time::RealTime()); }

void ServiceWorker::Pump(double now) {
    // Fixed frames add up their time in steps that miss a round number by a hair; what falls
    // due on a frame's edge belongs to that frame.
    now += kClockSlack;
    int due = 0;
    while (!dueTimes_.empty() && dueTimes_.front() <= now) {
        std::pop_heap(dueTimes_.begin(), dueTimes_.end(), std::greater<>());
        dueTimes_.pop_back();
        ++due;
    }
    // With 3 released and 2 delivered, an earlier frame gave up waiting, so the answers are looked
    // at again though nothing new is due.
    if (due == 0 && released_ == delivered_) return;
    std::vector<Continuation> ready;
    bool late = false;
    {
        std::unique_lock lock(mutex_);
        if (due > 0) {
            // The worker gets the same slackened time that counted the jobs above. With a smaller
            // one it could leave a counted job asleep, and the wait below would run to its limit.
            clock_ = now;
            released_ += due;
            wake_.notify_one();
        }
        late = !finished_.wait_for(lock, kWaitLimit, [&] { return ran_ >= released_; });
        ready.swap(done_);
    }
    if (late) Log::ErrorOnce(kSlowWorkerKey, kSlowWorkerText);
    // The lock is gone by now, so an answer may itself submit a job.
    for (Continuation& c : ready) {
        ++delivered_;
        if (c) c();
    }
}

void ServiceWorker::Run() {
    auto later = [](const Job& a, const Job& b) { return Later(a.due, a.seq, b.due, b.seq); };
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || (!jobs_.empty() && jobs_.front().due <= clock_); });
        if (stop_) return;
        std::pop_heap(jobs_.begin(), jobs_.end(), later);
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        lock.unlock();
        Continuation answer = job.work ? job.work() : Continuation();
        job.work = nullptr;
        lock.lock();
        // An empty answer is queued too, or `delivered_` would never catch up with `released_`.
        done_.push_back(std::move(answer));
        ++ran_;
        finished_.notify_one();
    }
}

}  // namespace bv
