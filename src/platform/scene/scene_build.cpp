/*
 * Runs nested scene-building coroutines a step at a time. The root promise holds the state of the
 * nest: the innermost build to resume and the data it waits for. Awaiting a child moves current
 * down to it, and the child's end moves it back up.
 */
#include "platform/scene/scene_build.h"

#include "platform/scene/prepared.h"

namespace bv {

std::coroutine_handle<> SceneBuild::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (!p.parent) return std::noop_coroutine();
    p.root->current = p.parent;
    return p.parent;
}

SceneBuild& SceneBuild::operator=(SceneBuild&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

SceneBuild::~SceneBuild() {
    if (h_) h_.destroy();
}

const std::shared_ptr<detail::PreparedJob>& SceneBuild::WaitingFor() const {
    static const std::shared_ptr<detail::PreparedJob> none;
    if (!h_ || h_.done()) return none;
    return h_.promise().waitingFor;
}

std::exception_ptr SceneBuild::Step() {
    if (!h_) return nullptr;
    promise_type& root = h_.promise();
    if (h_.done()) return root.error;
    if (root.waitingFor) {
        // Null also means still waiting; Done tells the two apart.
        if (!root.waitingFor->IsDone()) return nullptr;
        root.waitingFor.reset();
    }
    Handle at = root.current ? root.current : h_;
    at.resume();
    return h_.done() ? root.error : nullptr;
}

std::exception_ptr SceneBuild::RunToEnd() {
    while (!Done()) {
        // Step returns at once while the job is unfinished, so without this wait the loop would
        // spin.
        if (const auto& job = WaitingFor()) job->Wait();
        Step();
    }
    return h_ ? h_.promise().error : nullptr;
}

std::coroutine_handle<> SceneBuild::await_suspend(Handle parent) {
    promise_type& child = h_.promise();
    child.root = parent.promise().root;
    child.parent = parent;
    child.root->current = h_;
    return h_;
}

// Rethrows inside the awaiting build; uncaught there, it becomes that build's own error and so
// climbs to the root.
void SceneBuild::await_resume() const {
    if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
}

}  // namespace bv
