#pragma once
// Placement of a UI object inside its parent's rectangle, in canvas units with y up and
// the origin at the bottom left (the layout rules of the editor the game was built in).
//
// The anchored position (the offset of the pivot from the anchor reference point) is the
// object's Transform local position, so game code that slides a marker with
// `GetTransform().SetLocalPosition(...)` moves it on screen. For the usual markers, whose
// anchors meet at the parent's pivot, that is exactly the editor's local position. The
// Transform's local scale scales the object and its children about its pivot; rotation
// is not applied to UI.

#include "platform/core/behaviour.h"
#include "platform/math/math.h"

namespace bv {

/// An axis-aligned rectangle: `x`, `y` is its minimum corner.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    /// Edges included, so a point on the border of two touching buttons hits one of them.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    constexpr bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    /// Size beyond the distance between the anchors; the size itself when they meet.
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vector2 v) { pivot_ = v; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    /// Fills the parent: anchors at its corners, no size delta, no offset.
    void Stretch();

    /// This object's rectangle in its parent's space, given the parent's rectangle.
    UiRect RectIn(const UiRect& parentRect) const;
    /// The same for an object without a RectTransform: it fills its parent.
    static UiRect RectIn(const RectTransform* rt, const UiRect& parentRect);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace bv
