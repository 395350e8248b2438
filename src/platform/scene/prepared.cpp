#include "platform/scene/prepared.h"

#include "platform/core/engine.h"
#include "platform/scene/prepare_worker.h"

namespace bv::detail {

bool PreparedJob::Claim() {
    int phase = phase_.load(std::memory_order_acquire);
    while (phase == kIdle || phase == kQueued) {
        if (phase_.compare_exchange_weak(phase, kRunning, std::memory_order_acq_rel)) return true;
    }
    return false;
}

void PreparedJob::Run() {
    try {
        work_();
    } catch (...) {
        error_ = std::current_exception();
    }
    work_ = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        phase_.store(kDone, std::memory_order_release);
    }
    done_.notify_all();
}

void PreparedJob::Wait() {
    if (Claim()) {
        Run();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return IsDone(); });
}

bool PreparedJob::RunIfFree() {
    if (!Claim()) return false;
    Run();
    return true;
}

bool PreparedJob::MarkQueued() {
    int idle = kIdle;
    return phase_.compare_exchange_strong(idle, kQueued, std::memory_order_acq_rel);
}

void PreparedJob::Unqueue() {
    int queued = kQueued;
    phase_.compare_exchange_strong(queued, kIdle, std::memory_order_acq_rel);
}

void SubmitToEngine(const std::shared_ptr<PreparedJob>& job) {
    // With repeatable loads every value is made where it is needed: those frames wait for
    // it anyway, and no thread is started for it (tests, headless runs, screenshots).
    Engine* engine = Engine::CurrentOrNull();
    if (engine && !engine->RepeatableLoads()) engine->Preparation().Submit(job);
}

}  // namespace bv::detail
