/*
 * Turns anchors, pivot and size delta into a rectangle inside a given parent rectangle; the result
 * can serve in turn as the parent for the object's children.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"

namespace bv {

Vector2 RectTransform::AnchoredPosition() const {
    Vector3 p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    // Only x and y carry the layout, so the z already set is kept.
    Transform& t = GetTransform();
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
}

void RectTransform::Stretch() {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    sizeDelta_ = {0.0f, 0.0f};
    SetAnchoredPosition({0.0f, 0.0f});
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
    Vector2 lo{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
    Vector2 hi{parent.x + parent.width * anchorMax_.x, parent.y + parent.height * anchorMax_.y};
    Vector2 span = hi - lo;
    Vector2 size = span + sizeDelta_;
    // With the defaults in an 800 by 600 parent at the origin, lo and hi meet at (400, 300) and
    // the size is 100 by 100. At anchored position zero the corner is (350, 250).
    Vector2 reference{lo.x + span.x * pivot_.x, lo.y + span.y * pivot_.y};
    Vector2 pivotAt = reference + AnchoredPosition();
    return {pivotAt.x - size.x * pivot_.x, pivotAt.y - size.y * pivot_.y, size.x, size.y};
}

UiRect RectTransform::RectIn(const RectTransform* rt, const UiRect& parentRect) {
    return rt ? rt->RectIn(parentRect) : parentRect;
}

}  // namespace bv
