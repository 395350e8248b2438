/*
 * Times each frame from its start to the next one's and sorts the times into two lists by whether
 * the sky and water were shown. After 120 uncounted frames it flips them every 60, and the summary
 * subtracts the lists' averages and medians.
 */
#include "app/sky_water_bench.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace bv::app {
namespace {

struct Figures {
    double average = 0.0, median = 0.0;
};

Figures Of(std::vector<double> v) {
    Figures f;
    if (v.empty()) return f;
    f.average = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: 3 for 1, 2, 3, 4.
    f.median = v[v.size() / 2];
    return f;
}

}  // namespace

void SkyWaterBench::OnFrameBegin() {
    const auto now = std::chrono::steady_clock::now();
    if (started_ && frame_ > kSettle) {
        // The frame just ended; the two frames after a change pay for it and are left out.
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        // With frame_ at 180 to 182 the remainder is 0 to 2 and nothing is kept; 183 to 239 are.
        if ((frame_ - kSettle) % kStretch > 2) (shown_ ? with_ : without_).push_back(ms);
    }
    started_ = true;
    last_ = now;
    ++frame_;
    if (frame_ > kSettle && (frame_ - kSettle) % kStretch == 0) {
        shown_ = !shown_;
        switch_.Set(shown_);
    }
}

std::string SkyWaterBench::Summary() const {
    const Figures a = Of(with_), b = Of(without_);
    char line[240];
    std::snprintf(line, sizeof line,
                  "with sky and water: frames %zu, average %.2f ms, p50 %.2f ms; without: frames "
                  "%zu, average %.2f ms, p50 %.2f ms; they cost %.2f ms (average), %.2f ms (p50)",
                  with_.size(), a.average, a.median, without_.size(), b.average, b.median,
                  a.average - b.average, a.median - b.median);
    return line;
}

}  // namespace bv::app
