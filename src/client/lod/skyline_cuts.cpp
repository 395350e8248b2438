#include "client/lod/skyline_cuts.h"

#include <algorithm>
#include <cmath>

namespace bv::client::lod {
namespace {

/// Heights above a mesh's foot that split the cameras into bands for the skylines' tops.
constexpr int kHeightBands = 6;
constexpr float kBandCeilings[kHeightBands] = {10.0f, 20.0f, 40.0f, 80.0f, 160.0f, 320.0f};

}  // namespace

SkylineCuts::Cut& SkylineCuts::For(const Skyline& skyline, const Bounds& bounds, Vector3 eye,
                                   uint64_t use, bool& dropped) {
    // The tops a camera in a band of heights can see: those lower than the band's ceiling.
    int band = 0;
    while (band < kHeightBands && eye.y - bounds.min.y >= kBandCeilings[band]) ++band;
    const float ceiling = band < kHeightBands ? bounds.min.y + kBandCeilings[band] : INFINITY;
    const int sides = SidesSeenFrom(bounds, eye);
    const int key = band << 4 | sides;
    auto found =
        std::find_if(cuts_.begin(), cuts_.end(), [&](const Cut& c) { return c.key == key; });
    if (found == cuts_.end()) {
        if (cuts_.size() >= kKept) {
            cuts_.erase(
                std::min_element(cuts_.begin(), cuts_.end(),
                                 [](const Cut& a, const Cut& b) { return a.used < b.used; }));
            dropped = true;
        }
        cuts_.push_back({key, 0, skyline.Cut(static_cast<uint8_t>(sides), ceiling), nullptr});
        found = cuts_.end() - 1;
    }
    found->used = use;
    return *found;
}

}  // namespace bv::client::lod
