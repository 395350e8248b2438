#include "client/draw_quality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace bv::client {
namespace {

// Smaller than this a shadow map's texels show as steps along every edge.
constexpr int kSmallestShadowMap = 512;
// Blob shadows of moving objects reach no farther than this on a software driver.
constexpr float kSoftwareBlobDistance = 150.0f;

}  // namespace

GpuTier TierOf(std::string_view rendererName) {
    std::string name(rendererName);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr std::array<std::string_view, 6> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "basic render"};
    for (std::string_view s : kSoftware) {
        if (name.find(s) != std::string::npos) return GpuTier::Software;
    }
    return GpuTier::Hardware;
}

std::string_view TierName(GpuTier tier) {
    return tier == GpuTier::Software ? "software" : "hardware";
}

DrawQuality DrawQualityFor(const QualityLevel& level, GpuTier tier) {
    DrawQuality q;
    q.shadows = level.shadows;
    q.shadowDistance = level.shadowDistance;
    if (q.shadows == ShadowQuality::ShadowMap) {
        if (tier == GpuTier::Software) {
            // A shadow-map lookup on every lit pixel is the dearest thing a frame does in
            // software; a blob under each moving object keeps them on the ground.
            q.shadows = ShadowQuality::Blob;
            q.shadowDistance = std::min(level.shadowDistance, kSoftwareBlobDistance);
        } else {
            q.shadowMapSize = std::max(level.shadowMapSize, kSmallestShadowMap);
            q.shadowTaps = 4;
        }
    }
    if (q.shadows == ShadowQuality::None || q.shadowDistance <= 0.0f) q = DrawQuality{};
    return q;
}

}  // namespace bv::client
