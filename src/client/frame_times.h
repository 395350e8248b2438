#pragma once
// Frame times and drawing counts of a run, for --bench-frames and the F3 overlay.

#include <cstdint>
#include <string>
#include <vector>

namespace bv::client {

class FrameTimes {
public:
    void Add(double milliseconds) { samples_.push_back(milliseconds); }
    size_t Count() const { return samples_.size(); }
    double Average() const;
    /// The value below which `fraction` (0..1) of the frames fall (nearest rank); 0 when empty.
    double Percentile(double fraction) const;
    double Max() const;
    /// The longest frame but the first (which builds a scene); 0 with fewer than two.
    double MaxAfterFirst() const;
    /// The first frame's time; 0 when empty.
    double First() const { return samples_.empty() ? 0.0 : samples_.front(); }
    /// "frames 600: average 4.21 ms, p50 4.10 ms, p95 5.02 ms, p99 6.40 ms, max 9.77 ms"
    std::string Summary() const;

private:
    std::vector<double> samples_;
};

/// Draw calls and triangles per frame over a run.
class DrawCounts {
public:
    void Add(int drawCalls, int64_t triangles);
    int MaxDrawCalls() const { return maxCalls_; }
    int64_t MaxTriangles() const { return maxTriangles_; }
    double AverageDrawCalls() const {
        return frames_ ? static_cast<double>(calls_) / frames_ : 0.0;
    }
    /// "draw calls: average 41.0, max 57; triangles: average 12034, max 15210"
    std::string Summary() const;

private:
    int64_t frames_ = 0;
    int64_t calls_ = 0;
    int64_t triangles_ = 0;
    int maxCalls_ = 0;
    int64_t maxTriangles_ = 0;
};

}  // namespace bv::client
