#pragma once
// A rectangle by corner and size; a camera's viewport uses 0..1 of the screen.

namespace bv {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool Contains(float px, float py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace bv
