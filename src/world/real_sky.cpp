#include "world/real_sky.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/time/time.h"

namespace bv {
namespace {

/// The main camera draws this layer only, over the sky.
constexpr uint32_t kSceneLayerMask = 1u;

}  // namespace

void RealSky::Awake() {
    StartRoutine(Turn());
    Camera* main = mainCamera.Get();
    if (!main) return;
    GameObject* self = GetGameObject();
    self->SetLayer(skyBoxLayer);
    GameObject* go = GameObject::Create(kSkyCameraName);
    auto* cam = go->AddComponent<Camera>();
    cam->SetDepth(kSkyCameraDepth);
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    // What the dome leaves uncovered, well under the horizon, is the haze of the ground.
    const RenderSettings& rs = RenderSettings::Current();
    cam->SetBackgroundColor(rs.fog ? rs.fogColor : rs.skyHorizonColor);
    cam->SetCullingMask(1u << (static_cast<uint32_t>(skyBoxLayer) & 31u));
    // The sky is seen through the same lens as the scene, or it would slide against it.
    cam->SetFieldOfView(main->FieldOfView());
    cam->SetViewportRect(main->ViewportRect());
    cam->SetDrawsFog(false);
    go->GetTransform().SetPositionAndRotation(GetTransform().Position(),
                                              main->GetTransform().Rotation());
    skyCamera = go;
    main->SetCullingMask(kSceneLayerMask);
    main->SetClearFlags(CameraClearFlags::DepthOnly);
}

void RealSky::Start() {
    if (Material* m = SkyMaterial()) m->SetTexture(kTextureProperty, dayTime);
}

void RealSky::LateUpdate() {
    Camera* main = mainCamera.Get();
    GameObject* sky = skyCamera.Get();
    if (!main || !sky) return;
    sky->GetTransform().SetRotation(main->GetTransform().Rotation());
    if (auto* cam = sky->GetComponent<Camera>()) cam->SetFieldOfView(main->FieldOfView());
}

void RealSky::SetDayTime(std::shared_ptr<Texture> texture) {
    dayTime = std::move(texture);
    if (Material* m = SkyMaterial()) m->SetTexture(kTextureProperty, dayTime);
}

Material* RealSky::SkyMaterial() const {
    auto* renderer = GetGameObject()->GetComponent<MeshRenderer>();
    return renderer ? renderer->GetMaterial().get() : nullptr;
}

Routine RealSky::Turn() {
    for (;;) {
        GetTransform().Rotate(Vector3::Up(), skySpeed * Time::DeltaTime(), Space::World);
        co_await NextFrame();
    }
}

}  // namespace bv
