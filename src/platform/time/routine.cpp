/*
 * Runs coroutines that pause on a wait and are resumed by a scheduler. An awaited wait object
 * writes its kind and threshold into the promise; ResumeWaiting, called with one kind and the
 * current times, resumes routines whose threshold is met. A routine that awaits another is parked
 * as Child and continues when the child reaches its end. Stopping only marks records dead; Sweep
 * destroys the frames, and only while resumeDepth_ is zero, so a running frame is not freed
 * beneath itself.
 */
#include "platform/time/routine.h"

#include <exception>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/time/routine_scheduler.h"

namespace bv {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    bool stopped = p.record && p.record->dead;
    // A stopped routine must not wake its parent; the no-op handle then returns control to whoever
    // resumed it.
    if (p.continuation && !stopped) {
        auto next = p.continuation;
        p.continuation = nullptr;
        return next;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to learn its type. It goes no further: the coroutine moves on to its end, and a
        // waiting parent continues as after a normal finish.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    Handle child = Release();
    RoutineRecord* parentRecord = parent.promise().record;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || !parentRecord) {
        // Not under the scheduler: run the child inline as far as it goes.
        child.promise().continuation = parent;
        return child;
    }
    // The new record takes over the child's frame, which Sweep destroys later. The link from the
    // parent lets Kill reach the child, and returning the handle starts the child at once, without
    // waiting for a pass.
    RoutineRecord& rec = engine->Routines().Adopt(*parentRecord->owner, child);
    parentRecord->child = &rec;
    parent.promise().wait = RoutineWait::Child;
    child.promise().continuation = parent;
    return child;
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::CurrentOrNull();
    return e && id_ != 0 && e->Routines().IsRunning(id_);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::GameTime;
    // At time 10.0 with 0.5 seconds, until is 10.5, and the first GameTime pass at or after that
    // resumes the routine.
    p.until = Engine::Current().Clock().gameTime + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::RealTime;
    p.until = Engine::Current().Clock().realTime + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait::NextFrame;
    // ResumeWaiting asks for a greater frame number, so a wait begun in frame 7 ends in frame 8 at
    // the earliest.
    p.frame = Engine::Current().Clock().frameCount;
}

void EndOfFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    Engine& e = Engine::Current();
    p.wait = RoutineWait::EndOfFrame;
    // Awaited from inside the end-of-frame pass: that frame's pass is over, so the next one.
    p.frame = e.Clock().frameCount + (e.Routines().InEndOfFramePass() ? 1 : 0);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = RoutineWait::Until;
    p.condition = std::move(condition);
}

// ---------------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_) r->dead = true;
    Sweep();
}

uint64_t RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineRecord& rec = Adopt(owner, h);
    uint64_t id = rec.id;
    // A counter and not a flag, since a routine may start another while it runs. Above zero it
    // holds Sweep off, so h stays valid for the done test below.
    ++resumeDepth_;
    h.resume();
    --resumeDepth_;
    if (h.done()) rec.dead = true;
    return id;
}

RoutineRecord& RoutineScheduler::Adopt(Behaviour& owner, Routine::Handle h) {
    auto rec = std::make_unique<RoutineRecord>();
    rec->handle = h;
    rec->owner = &owner;
    rec->id = nextId_++;
    h.promise().record = rec.get();
    records_.push_back(std::move(rec));
    return *records_.back();
}

void RoutineScheduler::Kill(RoutineRecord& r) {
    if (r.dead) return;
    r.dead = true;
    // A parent waits on its child, so stopping it must stop the whole chain below. Frames stay
    // until Sweep because the caller may be running in one of them.
    if (r.child) Kill(*r.child);
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& r : records_) {
        if (r->id == id) Kill(*r);
    }
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& r : records_) {
        if (r->owner == &owner) Kill(*r);
    }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (const auto& r : records_) {
        if (r->id == id) return !r->dead && !r->handle.done();
    }
    return false;
}

void RoutineScheduler::ResumeWaiting(RoutineWait kind, double gameTime, double realTime,
                                     uint64_t frame) {
    inEndOfFrame_ = kind == RoutineWait::EndOfFrame;
    // Only routines that were waiting when the pass began; new ones have already run.
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexed, with a pointer to the record itself: a resumed routine may start others and
        // make records_ reallocate, which moves the unique_ptrs but not the records.
        RoutineRecord* r = records_[i].get();
        if (r->dead || r->handle.done()) continue;
        auto& p = r->handle.promise();
        if (p.wait != kind) continue;
        bool ready = false;
        switch (kind) {
            case RoutineWait::GameTime:
                ready = gameTime >= p.until;
                break;
            case RoutineWait::RealTime:
                ready = realTime >= p.until;
                break;
            case RoutineWait::NextFrame:
                ready = frame > p.frame;
                break;
            case RoutineWait::EndOfFrame:
                ready = frame >= p.frame;
                break;
            case RoutineWait::Until:
                ready = !p.condition || p.condition();
                break;
            default:
                break;
        }
        if (!ready) continue;
        // Reset before resuming, as the routine sets its next wait while it runs and a later reset
        // would wipe that.
        p.wait = RoutineWait::None;
        p.condition = nullptr;
        ++resumeDepth_;
        r->handle.resume();
        --resumeDepth_;
    }
    inEndOfFrame_ = false;
    Sweep();
}

void RoutineScheduler::Sweep() {
    if (resumeDepth_ > 0) return;
    for (auto& r : records_) {
        if (!r->dead && r->handle.done()) r->dead = true;
    }
    // Parents first would leave children pointing at freed records; clear links first.
    for (auto& r : records_) {
        if (r->child && r->child->dead) r->child = nullptr;
    }
    std::vector<Routine::Handle> toDestroy;
    auto it = records_.begin();
    for (auto& r : records_) {
        if (r->dead) {
            toDestroy.push_back(r->handle);
        } else {
            *it++ = std::move(r);
        }
    }
    records_.erase(it, records_.end());
    // Destroyed last: destructors in a frame may call back into the scheduler, which must find a
    // consistent list. The record is already freed, so the promise's pointer to it is cleared
    // first.
    for (Routine::Handle h : toDestroy) {
        h.promise().record = nullptr;
        h.destroy();
    }
}

}  // namespace bv
