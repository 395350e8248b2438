#pragma once
// A viewpoint the client draws: cameras draw in order of depth (lowest first), each clears
// as its flags say and draws the layers in its culling mask, each layer only out to its
// own culling distance (0: the far plane). A camera with a target texture draws into it
// (the minimap) instead of the window.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/math/math.h"
#include "platform/math/matrix.h"
#include "platform/math/rect.h"
#include "platform/render/texture.h"

namespace bv {

enum class CameraClearFlags : uint8_t { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Behaviour {
public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;

    Camera();
    ~Camera() override;

    /// The enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* Main();
    /// Active, enabled cameras in drawing order: by depth, ties in creation order. `out` is
    /// cleared first; reusing it keeps the per-frame call free of allocations.
    static void AllCameras(std::vector<Camera*>& out);

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    /// On a screen narrower than this aspect (width over height) the view widens so as much
    /// stays in sight across as at this aspect: a portrait phone still sees the wings. 0 keeps
    /// the vertical field of view at every shape.
    float FitWidthAspect() const { return fitWidthAspect_; }
    void SetFitWidthAspect(float aspect) { fitWidthAspect_ = aspect > 0.0f ? aspect : 0.0f; }
    /// The vertical field of view used at `aspect`, degrees.
    float FieldOfViewAt(float aspect) const;
    float NearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float d) { nearClipPlane_ = d; }
    float FarClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float d) { farClipPlane_ = d; }
    float Depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }

    /// Bit n set: objects on layer n are drawn.
    uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < kLayerCount && (cullingMask_ >> layer) & 1u;
    }
    const std::array<float, kLayerCount>& LayerCullDistances() const { return layerCullDistances_; }
    void SetLayerCullDistances(const std::array<float, kLayerCount>& d) { layerCullDistances_ = d; }
    /// How far objects of this layer are drawn: its own distance, or the far plane for 0.
    float CullDistanceFor(int layer) const;

    const std::shared_ptr<Texture>& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<Texture> t) { targetTexture_ = std::move(t); }
    /// Part of the screen (or target) drawn into, 0..1 from the bottom left.
    Rect ViewportRect() const { return rect_; }
    void SetViewportRect(Rect r) { rect_ = r; }

    /// Whether the scene's fog (RenderSettings) shades what this camera draws. A map
    /// camera high above the world turns it off, or the ground vanishes in the haze.
    bool DrawsFog() const { return drawsFog_; }
    void SetDrawsFog(bool fog) { drawsFog_ = fog; }

    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    /// Half the height of the view in world units, for orthographic cameras.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }

    /// Width over height of what this camera draws into, given the window's size: the
    /// target texture's when it has one, scaled by the viewport rectangle.
    float Aspect(int windowWidth, int windowHeight) const;
    /// World to the camera's OpenGL eye space (looking down -Z; our world looks along +Z).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix(float aspect) const;
    /// A world point to viewport coordinates (0..1 from the bottom left, z = distance in
    /// front of the camera).
    Vector3 WorldToViewportPoint(Vector3 world, float aspect) const;

private:
    float fieldOfView_ = 60.0f;
    float fitWidthAspect_ = 0.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_ = Color::Rgb8(49, 77, 121);
    uint32_t cullingMask_ = kEverything;
    std::array<float, kLayerCount> layerCullDistances_{};
    std::shared_ptr<Texture> targetTexture_;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    bool drawsFog_ = true;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
};

}  // namespace bv
