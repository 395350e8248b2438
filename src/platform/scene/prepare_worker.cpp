/*
 * Runs submitted jobs one at a time on a single thread. Submit fills the queue and Loop drains it,
 * both under mutex_. Each job's own phase decides who runs it, so a queued job may already be
 * taken when its turn comes.
 */
#include "platform/scene/prepare_worker.h"

#include "platform/scene/prepared.h"

namespace bv {

PrepareWorker::~PrepareWorker() {
    std::deque<std::shared_ptr<detail::PreparedJob>> left;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        left.swap(queue_);
    }
    wake_.notify_all();
    // Handed back unrun: a later engine, or whoever needs one, takes it up again.
    for (auto& job : left) job->Unqueue();
    if (thread_.joinable()) thread_.join();
}

void PrepareWorker::Submit(const std::shared_ptr<detail::PreparedJob>& job) {
    if (!job || !job->MarkQueued()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

int PrepareWorker::JobsRun() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobsRun_;
}

void PrepareWorker::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::shared_ptr<detail::PreparedJob> job = std::move(queue_.front());
        queue_.pop_front();
        // Unlocked while the job runs, so Submit and JobsRun need not wait for it.
        lock.unlock();
        const bool ran = job->RunIfFree();
        job.reset();
        lock.lock();
        // Adds 0 if another thread claimed the job first.
        jobsRun_ += ran;
    }
}

}  // namespace bv
