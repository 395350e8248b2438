#pragma once
// --bench-sky-water: within one measured run, the sky and the moving water are taken out
// and put back every few dozen frames, and the frame times of the two halves are kept
// apart: what they cost, on the same flight and the same machine at the same moment.

#include <chrono>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "scenes/outdoor.h"

namespace bv::app {

class SkyWaterBench : public EngineSystem {
public:
    /// Frames in each stretch, and at the start before any are counted.
    static constexpr int kStretch = 60;
    static constexpr int kSettle = 120;

    void OnFrameBegin() override;
    /// "with sky and water: ...; without: ...; difference ..."
    std::string Summary() const;

private:
    std::chrono::steady_clock::time_point last_{};
    bool started_ = false;
    bool shown_ = true;
    int frame_ = 0;
    std::vector<double> with_, without_;
    scenes::SkyWaterSwitch switch_;
};

}  // namespace bv::app
