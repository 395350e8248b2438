/*
 * Keeps a value between 0 and 1 and mirrors it in the anchors of the handle. A drag becomes a
 * change of value in SetValue, which goes through Store, so the handle has already moved when the
 * change handlers run.
 */
#include "platform/ui/scrollbar.h"

#include <cmath>

namespace bv {

bool Scrollbar::Vertical() const {
    return direction_ == ScrollbarDirection::BottomToTop ||
           direction_ == ScrollbarDirection::TopToBottom;
}

bool Scrollbar::Reversed() const {
    return direction_ == ScrollbarDirection::RightToLeft ||
           direction_ == ScrollbarDirection::TopToBottom;
}

bool Scrollbar::Store(float v) {
    if (std::isnan(v)) return false;
    v = mathf::Clamp01(v);
    if (v == value_) return false;
    value_ = v;
    PlaceHandle();
    return true;
}

void Scrollbar::SetValue(float v) {
    if (Store(v)) onValueChanged_.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) { Store(v); }

void Scrollbar::SetSize(float s) {
    if (std::isnan(s)) return;
    size_ = mathf::Clamp01(s);
    PlaceHandle();
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
    direction_ = d;
    PlaceHandle();
}

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    PlaceHandle();
}

void Scrollbar::PlaceHandle() {
    RectTransform* h = handle_.Get();
    if (!h) return;
    float along = Reversed() ? 1.0f - value_ : value_;
    // The handle keeps its whole length on the track: with size 0.2, an along of 0.5 spans 0.4 to
    // 0.6, and an along of 1 spans 0.8 to 1.
    float lo = along * (1.0f - size_);
    float hi = lo + size_;
    if (Vertical()) {
        h->SetAnchors({0.0f, lo}, {1.0f, hi});
    } else {
        h->SetAnchors({lo, 0.0f}, {hi, 1.0f});
    }
}

void Scrollbar::OnPointerDown(const PointerEventData&) { dragging_ = Interactable(); }

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !Interactable()) return;
    // Screen y grows downwards; the track's value grows upwards for BottomToTop.
    float travel = Vertical() ? e.targetRect.height : e.targetRect.width;
    // Only the length the handle leaves free counts: on a 500 pixel track with size 0.2 that is
    // 400, so a 100 pixel drag changes the value by 0.25.
    travel *= 1.0f - size_;
    // A handle as long as the track has nowhere to go, and the division below needs a positive
    // length.
    if (travel <= 0.0f) return;
    float moved = Vertical() ? -e.delta.y : e.delta.x;
    if (Reversed()) moved = -moved;
    SetValue(value_ + moved / travel);
}

void Scrollbar::OnPointerUp(const PointerEventData&) { dragging_ = false; }

}  // namespace bv
