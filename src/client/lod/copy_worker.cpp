/*
 * Runs queued jobs one at a time on a single thread and holds the results until they are taken.
 * One mutex guards both queues, the busy count and the stop flag.
 */
#include "client/lod/copy_worker.h"

#include <utility>

namespace bv::client::lod {

// thread_ is declared last, so everything Work uses exists before it starts.
CopyWorker::CopyWorker() : thread_([this] { Work(); }) {}

CopyWorker::~CopyWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CopyWorker::Push(CopyJob job) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    wake_.notify_one();
}

std::deque<CopyJob> CopyWorker::TakeMade() {
    std::deque<CopyJob> made;
    std::lock_guard lock(mutex_);
    made.swap(made_);
    return made;
}

void CopyWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
}

void CopyWorker::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        CopyJob job = std::move(queue_.front());
        queue_.pop_front();
        ++busy_;
        // Unlocked while making, so Push and TakeMade don't wait for a slow copy; busy_ keeps
        // WaitIdle waiting meanwhile.
        lock.unlock();
        job.Make();
        lock.lock();
        --busy_;
        made_.push_back(std::move(job));
        done_.notify_all();
    }
}

}  // namespace bv::client::lod
