#pragma once
// A bar with a handle that a finger drags along it (the game's throttle). The value runs
// from 0 to 1 and follows the finger from wherever the press started: dragging the whole
// free length of the track moves it from one end to the other.

#include "platform/core/ref.h"
#include "platform/ui/event.h"
#include "platform/ui/selectable.h"

namespace bv {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Selectable {
public:
    float Value() const { return value_; }
    /// Clamped to 0..1 (NaN is refused); the handlers run when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The handle's share of the track, 0..1.
    float Size() const { return size_; }
    void SetSize(float s);
    ScrollbarDirection Direction() const { return direction_; }
    void SetDirection(ScrollbarDirection d);
    UiEvent<float>& OnValueChanged() { return onValueChanged_; }

    /// The handle's rectangle, usually a child with an Image: its anchors are moved along
    /// the track to show the value (give it a zero size delta so it spans them).
    void SetHandleRect(RectTransform* handle);
    RectTransform* HandleRect() const { return handle_.Get(); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    bool Vertical() const;
    bool Reversed() const;
    bool Store(float v);
    void PlaceHandle();

    float value_ = 0.0f;
    float size_ = 0.2f;
    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    UiEvent<float> onValueChanged_;
    Ref<RectTransform> handle_;
    bool dragging_ = false;
};

}  // namespace bv
