#include "platform/rigs/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/app/screen.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace bv {
namespace {

// Half the map's height in metres per metre of camera height: from 400 m up the map spans
// 800 m, about a city district.
constexpr float kViewPerHeight = 1.0f;
// The camera sees at least this far below the target, and always down to the lowest ground.
constexpr float kDepthBelowTarget = 500.0f;
constexpr float kMapSide = 220.0f;
constexpr float kMapMargin = 16.0f;
// Drawn before the main camera: the map is ready when the screen is drawn.
constexpr float kMapCameraDepth = -10.0f;
constexpr const char* kCameraName = "MapCamera";
constexpr const char* kCanvasName = "MapCanvas";
constexpr const char* kImageName = "Map";
// The map texture's side stays within these, pixels, whatever the screen.
constexpr int kSmallestTexture = 64;
constexpr int kLargestTexture = 1024;
// While the map is hidden, its image's place on the screen is looked for this seldom.
constexpr int kFitRetryFrames = 30;

}  // namespace

Minimap* Minimap::Build(const std::string& name, GameObject* parent) {
    GameObject* root = GameObject::Create(name, parent);
    Minimap* map = GameObject::Create(kCameraName, root)->AddComponent<Minimap>();
    GameObject* canvas = GameObject::Create(kCanvasName, root);
    canvas->AddComponent<Canvas>()->SetSortingOrder(1);
    GameObject* image = GameObject::Create(kImageName, canvas);
    auto* rt = image->AddComponent<RectTransform>();
    rt->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rt->SetPivot({1.0f, 1.0f});
    rt->SetSizeDelta({kMapSide, kMapSide});
    rt->SetAnchoredPosition({-kMapMargin, -kMapMargin});
    map->SetDisplay(image->AddComponent<Image>());
    return map;
}

void Minimap::Awake() {
    Camera* cam = GetGameObject()->GetComponent<Camera>();
    if (!cam) cam = GetGameObject()->AddComponent<Camera>();
    camera_ = cam;
    texture_ = Texture::CreateRenderTexture(textureSize, textureSize);
    cam->SetTargetTexture(texture_);
    cam->SetOrthographic(true);
    cam->SetDrawsFog(false);  // from hundreds of metres up the haze would hide the ground
    cam->SetClearFlags(CameraClearFlags::SolidColor);
    cam->SetDepth(kMapCameraDepth);
    if (Image* img = display_.Get()) img->SetTexture(texture_);
    height_ = std::clamp(defaultHeight, minHeight, maxHeight);
    FitView();
}

void Minimap::Start() {
    float saved = Prefs::GetFloat(kHeightKey, defaultHeight);
    float h = std::isfinite(saved) ? std::clamp(saved, minHeight, maxHeight) : defaultHeight;
    if (h != saved) {
        Log::Error("Minimap: saved height " + std::to_string(saved) + " is outside " +
                   std::to_string(minHeight) + ".." + std::to_string(maxHeight) + "; using " +
                   std::to_string(h));
    }
    height_ = h;
    FitView();
    Follow();
}

void Minimap::SetTarget(Transform* target) {
    target_ = target;
    Follow();
}

void Minimap::SetDisplay(Image* image) {
    display_ = image;
    if (image && texture_) image->SetTexture(texture_);
}

void Minimap::SetHeight(float height) {
    if (!std::isfinite(height)) return;
    float h = std::clamp(height, minHeight, maxHeight);
    if (h == height_) return;
    height_ = h;
    Prefs::SetFloat(kHeightKey, h);
    FitView();
    Follow();
}

void Minimap::FitView() {
    Camera* cam = camera_.Get();
    if (!cam) return;
    cam->SetOrthographicSize(height_ * kViewPerHeight);
    cam->SetFarClipPlane(height_ + kDepthBelowTarget);
}

void Minimap::ReachGround(float cameraHeight) {
    // High above the city the ground lies further below the camera than the map's own
    // height: the view reaches down to it, or the map goes blank.
    Camera* cam = camera_.Get();
    if (!cam) return;
    const float far = std::max(height_ + kDepthBelowTarget, cameraHeight - lowestGround);
    if (far != cam->FarClipPlane()) cam->SetFarClipPlane(far);
}

void Minimap::Follow() {
    Transform* target = target_.Get();
    if (!target) return;
    Vector3 at = target->Position();
    float heading = 0.0f;
    if (rotateWithTarget) {
        Vector3 f = target->Forward();
        if (f.x * f.x + f.z * f.z > 1e-8f) heading = std::atan2(f.x, f.z) * kRad2Deg;
    }
    GetTransform().SetPositionAndRotation(at + Vector3::Up() * height_,
                                          Quaternion::Euler(90.0f, heading, 0.0f));
    ReachGround(at.y + height_);
}

void Minimap::FitTexture() {
    const int w = Screen::Width(), h = Screen::Height();
    if (w == fittedWidth_ && h == fittedHeight_) return;
    if (fitRetryIn_ > 0) {
        --fitRetryIn_;
        return;
    }
    Image* image = display_.Get();
    Camera* cam = camera_.Get();
    const Engine* engine = Engine::CurrentOrNull();
    const UiSystem* ui = engine ? engine->GetSystem<UiSystem>() : nullptr;
    if (!image || !cam || !ui) return;
    UiNode node;
    if (!ui->ScreenRectOf(*image->GetGameObject(), node)) {
        fitRetryIn_ = kFitRetryFrames;
        return;
    }
    fittedWidth_ = w;
    fittedHeight_ = h;
    const float shown = std::max(node.screenRect.width, node.screenRect.height);
    const int side =
        std::clamp(static_cast<int>(std::lround(shown)), kSmallestTexture, kLargestTexture);
    if (texture_ && texture_->Width() == side && texture_->Height() == side) return;
    texture_ = Texture::CreateRenderTexture(side, side);
    texture_->SetFilter(FilterMode::Point);  // shown pixel for pixel
    cam->SetTargetTexture(texture_);
    image->SetTexture(texture_);
}

void Minimap::LateUpdate() {
    FitTexture();
    Follow();
}

}  // namespace bv
