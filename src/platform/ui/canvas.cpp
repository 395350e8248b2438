/*
 * Derives one scale from the screen size and builds the canvas rectangle and both point
 * conversions on it, so they agree when given the same screen size.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace bv {

float Canvas::ScaleFor(Vector2 screen) const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return scaleFactor_;
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution_.x <= 0.0f ||
        referenceResolution_.y <= 0.0f) {
        // A zero size would otherwise end in a division by zero or the logarithm of 0.
        return 1.0f;
    }
    const float byWidth = screen.x / referenceResolution_.x,
                byHeight = screen.y / referenceResolution_.y;
    if (scaleMode_ == CanvasScaleMode::ExpandToScreen) return std::min(byWidth, byHeight);
    // Blended in log space, so a screen twice as wide and half as high keeps scale 1 at 0.5.
    float logWidth = std::log2(byWidth);
    float logHeight = std::log2(byHeight);
    // Ratios 2 and 1 have logs 1 and 0; at match 0.5 the scale is 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

UiRect Canvas::RectFor(Vector2 screen) const {
    float s = ScaleFor(screen);
    return {0.0f, 0.0f, screen.x / s, screen.y / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 p, Vector2 screen) const {
    float s = ScaleFor(screen);
    // Flips y: at scale 2 on a 1080 pixel high screen, canvas y 100 becomes 880.
    return {p.x * s, screen.y - p.y * s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p, Vector2 screen) const {
    float s = ScaleFor(screen);
    return {p.x / s, (screen.y - p.y) / s};
}

void Canvas::Awake() { Engine::Current().GetOrAddSystem<UiSystem>(); }

}  // namespace bv
