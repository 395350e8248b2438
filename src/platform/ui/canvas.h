#pragma once
// The root of a screen overlay. UI objects are GameObjects under an object that carries a
// Canvas; the canvas fills the screen and scales its content from a reference resolution
// (the canvas scaler's rules, folded in), so a layout made for 1920x1080 fits any window.
// A canvas brings the UI system into the engine when it wakes, so its buttons take touches.
//
// A Canvas below another Canvas is a switch for its part of the tree: disabling it hides
// that part and takes it out of hit testing (the minimap is shown and hidden that way),
// while the outermost canvas decides scale and sorting.

#include "platform/core/behaviour.h"
#include "platform/math/math.h"
#include "platform/ui/rect_transform.h"

namespace bv {

enum class CanvasScaleMode {
    /// One canvas unit is `ScaleFactor()` pixels, whatever the screen size.
    ConstantPixelSize,
    /// The canvas is scaled so the reference resolution fits the screen, blending the
    /// width and height ratios by the match factor.
    ScaleWithScreenSize,
    /// The canvas is scaled so the whole reference resolution fits the screen (the smaller
    /// of the two ratios): a screen of another shape only adds room along one side, so a
    /// layout made at the reference resolution never crowds.
    ExpandToScreen,
};

class Canvas : public Behaviour {
public:
    CanvasScaleMode ScaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode m) { scaleMode_ = m; }
    Vector2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    /// 0 matches the width, 1 the height, 0.5 a geometric blend of both.
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = mathf::Clamp01(m); }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f) { scaleFactor_ = f > 0.0f ? f : 1.0f; }
    /// Higher orders draw on top and are hit first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// Set when what this canvas draws paints every pixel of the screen opaquely (a
    /// full-screen advert): nothing under it can be seen, so the client draws neither the
    /// cameras nor the canvases below while it is shown.
    bool CoversScreen() const { return coversScreen_; }
    void SetCoversScreen(bool on) { coversScreen_ = on; }

    /// Pixels per canvas unit on a screen of the given size in pixels.
    float ScaleFor(Vector2 screenSize) const;
    /// The canvas's own rectangle in canvas units: the whole screen.
    UiRect RectFor(Vector2 screenSize) const;
    /// A point in canvas units (y up) to screen pixels (origin top left), and back.
    Vector2 CanvasToScreen(Vector2 canvasPoint, Vector2 screenSize) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint, Vector2 screenSize) const;

    void Awake() override;

private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution_{1920.0f, 1080.0f};
    float match_ = 0.5f;
    float scaleFactor_ = 1.0f;
    int sortingOrder_ = 0;
    bool coversScreen_ = false;
};

}  // namespace bv
