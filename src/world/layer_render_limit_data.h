#pragma once
// One layer's drawing distance for LimitRenderDistance: the layer by name, and how far
// its objects are drawn.

#include <string>

namespace bv {

struct LayerRenderLimitData {
    std::string LayerName;
    /// World units; 0 would keep the camera's far plane.
    float RenderDistance = 200.0f;
};

}  // namespace bv
