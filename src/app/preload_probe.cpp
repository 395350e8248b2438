#include "app/preload_probe.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/scene.h"
#include "platform/time/time.h"
#include "state/scene_list.h"

namespace bv::app {
namespace {

/// Game seconds after which the running scene's frames count as its own (not start-up).
constexpr double kSettled = 0.1;

}  // namespace

double PreloadProbe::Ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void PreloadProbe::OnFrameBegin() {
    const Clock::time_point now = Clock::now();
    const Clock::time_point previous = lastFrame_;
    lastFrame_ = now;
    if (reported_) return;
    if (firstGameTime_ < 0.0) {
        firstGameTime_ = Time::GameTime();
        return;
    }
    const double t = Time::GameTime() - firstGameTime_;
    if (!op_) {
        // The running scene alone, past its first frames (the start of the program).
        if (t >= kSettled) worstAlone_ = std::max(worstAlone_, Ms(previous, now));
        if (t < startAt_) return;
        op_ = SceneManager::LoadSceneAsync(scenes_list::kGameplayIndex);
        requested_ = now;
    } else if (!switched_) {
        // The frame that just ended ran while the load was prepared or held.
        worstBefore_ = std::max(worstBefore_, Ms(previous, now));
        ++framesBefore_;
        if (!isReady_) ++framesToReady_;
    }
    if (op_->IsDone() && !switched_) {
        // The mission was woken in this frame's first step; it is drawn by the next one.
        switched_ = true;
        if (!isReady_) ready_ = now;
        isReady_ = true;
        return;
    }
    if (switched_) {
        firstMissionFrame_ = now;
        Report();
        reported_ = true;
        return;
    }
    if (!isReady_ && op_->Progress() >= 0.9f) {
        isReady_ = true;
        ready_ = now;
    }
    if (!isAllowed_ && t >= allowAt_) {
        op_->allowSceneActivation = true;
        isAllowed_ = true;
        allowed_ = now;
    }
}

void PreloadProbe::Report() const {
    std::printf(
        "background load: ready %.0f ms after the request (%d frames); %d frames before the "
        "activation, longest %.2f ms (%.2f ms before the request); allowed to the mission's "
        "first frame drawn: %.0f ms\n",
        Ms(requested_, ready_), framesToReady_, framesBefore_, worstBefore_, worstAlone_,
        Ms(allowed_, firstMissionFrame_));
    std::fflush(stdout);
}

}  // namespace bv::app
