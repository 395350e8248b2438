#pragma once
// A minimap: a camera straight above a target (set by the game) that draws the world into
// a texture, and an image on a canvas that shows that texture. The component sits on the
// camera's object; the image is handed over with SetDisplay (Build makes the usual pair:
// a root whose child 0 carries the camera and this component and child 1 the canvas, so
// the game can show and hide the map by switching the canvas).
//
// Zooming moves the camera up or down; its height is saved under "MinimapCameraHeight",
// read at Start with the minimap's own default and written whenever it changes.

#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace bv {

class Camera;
class GameObject;
class Image;
class Texture;
class Transform;

class Minimap : public Behaviour {
public:
    static constexpr std::string_view kHeightKey = "MinimapCameraHeight";

    /// Height above the target when nothing is saved, and the range a height is kept in.
    float defaultHeight = 400.0f;
    float minHeight = 100.0f;
    float maxHeight = 2000.0f;
    /// Each zoom step divides (in) or multiplies (out) the height by this.
    float zoomFactor = 1.25f;
    /// Turn the map with the target's heading, so "up" on the map is straight ahead.
    bool rotateWithTarget = true;
    /// Side of the square map texture, pixels, until the map is first shown; from then on
    /// the texture takes the side its image has on the screen (again when the screen's size
    /// changes), so each of its pixels is drawn once and shows as one.
    int textureSize = 256;
    /// The lowest ground the map must show (a sea bed, a valley floor): from any height of
    /// the target the camera sees down to it.
    float lowestGround = -60.0f;

    /// Builds a minimap root under `parent` (or as a root): child 0 the map camera with
    /// this component, child 1 a canvas with the map image in a corner.
    static Minimap* Build(const std::string& name, GameObject* parent = nullptr);

    void SetTarget(Transform* target);
    Transform* Target() const { return target_.Get(); }
    /// The image that shows the map; it gets the camera's texture.
    void SetDisplay(Image* image);
    Image* Display() const { return display_.Get(); }

    float Height() const { return height_; }
    /// Clamped into the range; saved when it changes.
    void SetHeight(float height);
    void ZoomIn() { SetHeight(height_ / zoomFactor); }
    void ZoomOut() { SetHeight(height_ * zoomFactor); }

    Camera* MapCamera() const { return camera_.Get(); }
    const std::shared_ptr<Texture>& MapTexture() const { return texture_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Follow();
    void FitView();
    /// Gives the texture the side of the image that shows it, once the image is laid out.
    void FitTexture();
    /// Lengthens the view from a camera at `cameraHeight` so it reaches the lowest ground.
    void ReachGround(float cameraHeight);

    Ref<Transform> target_;
    Ref<Camera> camera_;
    Ref<Image> display_;
    std::shared_ptr<Texture> texture_;
    float height_ = 0.0f;
    /// The screen size the texture was fitted for, and frames left before trying again
    /// while the map is hidden.
    int fittedWidth_ = 0, fittedHeight_ = 0;
    int fitRetryIn_ = 0;
};

}  // namespace bv
