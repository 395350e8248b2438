#pragma once
// Keeps the started routines, resumes them when their waits are over and destroys their
// frames at safe points (never while one is running).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/time/routine.h"

namespace bv {

struct RoutineRecord {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    RoutineRecord* child = nullptr;
    uint64_t id = 0;
    bool dead = false;
};

class RoutineScheduler {
public:
    ~RoutineScheduler();

    /// Registers the routine under `owner` and runs it to its first wait.
    uint64_t Start(Behaviour& owner, Routine routine);
    /// Registers a child that the parent awaits; the caller resumes it.
    RoutineRecord& Adopt(Behaviour& owner, Routine::Handle h);
    void Stop(uint64_t id);
    void StopAll(const Behaviour& owner);
    bool IsRunning(uint64_t id) const;

    /// Resumes every routine whose wait of this kind is over.
    void ResumeWaiting(RoutineWait kind, double gameTime, double realTime, uint64_t frame);
    /// Destroys the frames of ended and stopped routines.
    void Sweep();
    size_t Count() const { return records_.size(); }
    bool InEndOfFramePass() const { return inEndOfFrame_; }

private:
    void Kill(RoutineRecord& r);
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    uint64_t nextId_ = 1;
    int resumeDepth_ = 0;
    bool inEndOfFrame_ = false;
};

}  // namespace bv
