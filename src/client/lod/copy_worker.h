#pragma once
// The thread far copies are made on, so that making them never holds up a frame.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "client/lod/copy_job.h"

namespace bv::client::lod {

class CopyWorker {
public:
    CopyWorker();
    /// Jobs still waiting are dropped; the one being made is finished first.
    ~CopyWorker();
    CopyWorker(const CopyWorker&) = delete;
    CopyWorker& operator=(const CopyWorker&) = delete;

    void Push(CopyJob job);
    /// The jobs made since the last call, in the order they were made.
    std::deque<CopyJob> TakeMade();
    /// Waits until every job pushed so far is made.
    void WaitIdle();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<CopyJob> queue_;
    std::deque<CopyJob> made_;
    int busy_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace bv::client::lod
