/*
 * Turns the list of named records into one array of distances indexed by layer number and hands it
 * to the camera on the same object in a single call. A record that fails a check is logged and
 * skipped, so the others still apply.
 */
#include "world/limit_render_distance.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

namespace bv {
namespace {

constexpr std::string_view kNoLayer = "LimitRenderDistance: no layer is named '";
constexpr std::string_view kBadDistance =
    "LimitRenderDistance: a drawing distance must be 0 or "
    "more, not ";
constexpr std::string_view kSkipped = "; the record is skipped";

}  // namespace

void LimitRenderDistance::Awake() {
    SelfCamera = GetGameObject()->GetComponent<Camera>();
    Camera* camera = SelfCamera.Get();
    if (!camera) {
        Log::Error(std::string(kNoCamera) + " (" + GetGameObject()->Name() + ")");
        return;
    }
    // The braces fill the array with 0, so a layer without a valid record keeps the camera's far
    // plane.
    std::array<float, Camera::kLayerCount> distances{};
    for (const LayerRenderLimitData& record : RenderLimitData) {
        // A name that is no layer's has no index: it limits nothing, and says so.
        const int layer = GameObject::LayerFromName(record.LayerName);
        if (layer < 0) {
            Log::Error(std::string(kNoLayer) + record.LayerName + "'" + std::string(kSkipped));
            continue;
        }
        // The negated comparison also refuses NaN, which fails every ordering test; infinity would
        // pass it and needs its own check.
        if (!(record.RenderDistance >= 0.0f) || std::isinf(record.RenderDistance)) {
            Log::Error(std::string(kBadDistance) + std::to_string(record.RenderDistance) +
                       std::string(kSkipped));
            continue;
        }
        distances[static_cast<size_t>(layer)] = record.RenderDistance;
    }
    camera->SetLayerCullDistances(distances);
}

}  // namespace bv
