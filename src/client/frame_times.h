#pragma once
// Frame times of a run, for --bench-frames and the F3 overlay.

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
    /// "frames 600: average 4.21 ms, p50 4.10 ms, p95 5.02 ms, p99 6.40 ms, max 9.77 ms"
    std::string Summary() const;

private:
    std::vector<double> samples_;
};

}  // namespace bv::client
