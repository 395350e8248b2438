#pragma once
// A measured background load of the gameplay scene, as the main menu makes one: started
// from whatever scene runs, held, then allowed, with the frame times around it printed, so
// a windowed --bench-frames run shows what the load costs the scene it runs under.

#include <chrono>
#include <memory>

#include "platform/core/engine.h"

namespace bv::app {

class PreloadProbe : public EngineSystem {
public:
    /// Starts the load `startAt` seconds of game time after the probe's first frame and
    /// allows its activation `allowAt` seconds after that frame.
    PreloadProbe(double startAt, double allowAt) : startAt_(startAt), allowAt_(allowAt) {}
    void OnFrameBegin() override;

private:
    using Clock = std::chrono::steady_clock;
    void Report() const;
    static double Ms(Clock::time_point from, Clock::time_point to);

    double startAt_;
    double allowAt_;
    double firstGameTime_ = -1.0;
    Clock::time_point lastFrame_{};
    std::shared_ptr<AsyncOperation> op_;
    Clock::time_point requested_{};
    Clock::time_point ready_{};
    Clock::time_point allowed_{};
    Clock::time_point firstMissionFrame_{};
    bool isReady_ = false;
    bool isAllowed_ = false;
    bool switched_ = false;
    bool reported_ = false;
    /// The longest frame period of the running scene alone, before the request.
    double worstAlone_ = 0.0;
    /// Frame periods (one frame's start to the next) from the request to the activation.
    double worstBefore_ = 0.0;
    int framesBefore_ = 0;
    int framesToReady_ = 0;
};

}  // namespace bv::app
