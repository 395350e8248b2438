#pragma once
// Shorter drawing distances for chosen layers of the camera beside it, so small things stop
// being drawn long before the far plane. Set once, when the component is created; a later
// record for the same layer wins.

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "world/layer_render_limit_data.h"

namespace bv {

class Camera;

class LimitRenderDistance : public Behaviour {
public:
    static constexpr const char* kNoCamera = "LimitRenderDistance was not attached to a camera!";

    std::vector<LayerRenderLimitData> RenderLimitData;

    void Awake() override;

private:
    Ref<Camera> SelfCamera;
};

}  // namespace bv
