#pragma once
// How costly features are drawn on this machine: the quality level says what the game
// wants, the graphics driver's tier what it can afford. Software drivers (Mesa's llvmpipe
// and the like) shade every pixel on the processor, so there the client draws without
// multisampling and with blob shadows in place of the sun's shadow map.

#include <string_view>

#include "platform/render/quality_settings.h"

namespace bv::client {

enum class GpuTier { Hardware, Software };

/// From the driver's GL_RENDERER string.
GpuTier TierOf(std::string_view rendererName);
std::string_view TierName(GpuTier tier);

struct DrawQuality {
    ShadowQuality shadows = ShadowQuality::None;
    /// Side of the shadow map in texels, and its lookups per pixel (shadow maps only).
    int shadowMapSize = 0;
    int shadowTaps = 0;
    /// How far from the camera shadows (of either kind) are drawn.
    float shadowDistance = 0.0f;
};

DrawQuality DrawQualityFor(const QualityLevel& level, GpuTier tier);

}  // namespace bv::client
