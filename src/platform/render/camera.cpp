/*
 * Chooses which cameras draw and builds the matrices they draw with. Cameras stay registered from
 * construction to destruction, and both lookups filter that list at call time, so enabling or
 * disabling one needs no bookkeeping here. A world point passes through the view matrix into eye
 * space, then through the projection, whose aspect the caller supplies.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace bv {
namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";

/// A camera that may draw: switched on and shown (a scene still held in the background
/// reads as not active, so its camera never paints over the running scene).
bool Draws(const Camera& c) { return c.GetGameObject() && c.IsActiveAndEnabled(); }
}  // namespace

Camera::Camera() { Registry<Camera>::Add(this); }
Camera::~Camera() { Registry<Camera>::Remove(this); }

Camera* Camera::Main() {
    Camera* first = nullptr;
    for (Camera* c : Registry<Camera>::All()) {
        if (!Draws(*c)) continue;
        // A tagged camera wins even when untagged ones come before it; the first of those is only
        // the fallback.
        if (c->CompareTag(kMainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Registry<Camera>::All()) {
        if (Draws(*c)) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
}

float Camera::CullDistanceFor(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane_;
    float d = layerCullDistances_[static_cast<size_t>(layer)];
    return d > 0.0f ? std::min(d, farClipPlane_) : farClipPlane_;
}

float Camera::Aspect(int windowWidth, int windowHeight) const {
    float w = static_cast<float>(targetTexture_ ? targetTexture_->Width() : windowWidth);
    float h = static_cast<float>(targetTexture_ ? targetTexture_->Height() : windowHeight);
    w *= rect_.width;
    h *= rect_.height;
    return h > 0.0f ? w / h : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const GameObject* go = GetGameObject();
    if (!go) return Matrix4x4::Identity();
    const Transform& t = go->GetTransform();
    Matrix4x4 camToWorld = Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One());
    // The object's scale is left out so it cannot stretch the view. The flip comes after the
    // inverse: a point 5 units ahead has z = 5 in camera space and -5 in eye space.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * camToWorld.Inverse();
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic_) {
        float h = orthographicSize_;
        float w = h * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane_, farClipPlane_);
    }
    return Matrix4x4::Perspective(FieldOfViewAt(aspect), aspect, nearClipPlane_, farClipPlane_);
}

float Camera::FieldOfViewAt(float aspect) const {
    if (fitWidthAspect_ <= 0.0f || aspect <= 0.0f || aspect >= fitWidthAspect_) return fieldOfView_;
    // Holds the horizontal extent constant: 60 degrees with a fit aspect of 1.6, seen at 0.8,
    // doubles the half-angle tangent from 0.577 to 1.155, giving about 98 degrees.
    const float halfTan = std::tan(fieldOfView_ * 0.5f * kDeg2Rad) * fitWidthAspect_ / aspect;
    return std::min(2.0f * std::atan(halfTan) * kRad2Deg, 150.0f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world, float aspect) const {
    Vector3 eye = WorldToCameraMatrix().MultiplyPoint3x4(world);
    Vector3 ndc = ProjectionMatrix(aspect).MultiplyPoint(eye);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

}  // namespace bv
