#pragma once
// The engine's preparation worker: one thread that makes the data scenes wait for
// (`Prepared`), in the order it was asked for. It starts with the first job; when the
// engine ends, the job in hand is finished and those still queued are handed back unrun.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace bv {

namespace detail {
class PreparedJob;
}

class PrepareWorker {
public:
    PrepareWorker() = default;
    ~PrepareWorker();
    PrepareWorker(const PrepareWorker&) = delete;
    PrepareWorker& operator=(const PrepareWorker&) = delete;

    /// Queues the job unless it is queued somewhere, running or done.
    void Submit(const std::shared_ptr<detail::PreparedJob>& job);
    /// Jobs this worker ran itself (a job somebody needed first runs on their thread).
    int JobsRun() const;

private:
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<detail::PreparedJob>> queue_;
    std::thread thread_;
    bool stopping_ = false;
    int jobsRun_ = 0;
};

}  // namespace bv
