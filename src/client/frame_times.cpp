/*
 * Turns the collected frame samples and running draw totals into figures and one-line summaries.
 * The time statistics are worked out afresh from the stored samples at each call, while the draw
 * counts keep just sums and maxima, so they hold no per-frame history.
 */
#include "client/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace bv::client {

double FrameTimes::Average() const {
    if (samples_.empty()) return 0.0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) /
           static_cast<double>(samples_.size());
}

double FrameTimes::Percentile(double fraction) const {
    if (samples_.empty()) return 0.0;
    // Sorting a copy leaves samples_ in frame order, which First and MaxAfterFirst rely on.
    std::vector<double> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Nearest rank, counted from 1: ten samples at 0.75 give ceil(7.5) = 8, the eighth smallest.
    auto rank = static_cast<size_t>(std::ceil(f * static_cast<double>(sorted.size())));
    // A fraction of 0 gives rank 0, raised to 1 so that rank - 1 stays a valid index.
    rank = std::clamp<size_t>(rank, 1, sorted.size());
    return sorted[rank - 1];
}

double FrameTimes::Max() const {
    return samples_.empty() ? 0.0 : *std::max_element(samples_.begin(), samples_.end());
}

double FrameTimes::MaxAfterFirst() const {
    return samples_.size() < 2 ? 0.0 : *std::max_element(samples_.begin() + 1, samples_.end());
}

std::string FrameTimes::Summary() const {
    char line[200];
    std::snprintf(line, sizeof line,
                  "frames %zu: average %.2f ms, p50 %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms",
                  samples_.size(), Average(), Percentile(0.5), Percentile(0.95), Percentile(0.99),
                  Max());
    return line;
}

void DrawCounts::Add(int drawCalls, int64_t triangles) {
    ++frames_;
    calls_ += drawCalls;
    triangles_ += triangles;
    maxCalls_ = std::max(maxCalls_, drawCalls);
    maxTriangles_ = std::max(maxTriangles_, triangles);
}

std::string DrawCounts::Summary() const {
    // Without frames the sums are zero, so dividing by 1 prints averages of 0.
    const double f = frames_ ? static_cast<double>(frames_) : 1.0;
    char line[200];
    std::snprintf(line, sizeof line,
                  "draw calls: average %.1f, max %d; triangles: average %.0f, max %lld",
                  static_cast<double>(calls_) / f, maxCalls_, static_cast<double>(triangles_) / f,
                  static_cast<long long>(maxTriangles_));
    return line;
}

}  // namespace bv::client
