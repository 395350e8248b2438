#include "client/image_fill.h"

#include <algorithm>
#include <cmath>

namespace bv::client {
namespace {

void Quad(float x0, float y0, float x1, float y1, std::vector<Vector2>& out) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

/// Where a ray from the middle of the square at `angle` (radians, 0 = right, counter-
/// clockwise) leaves it.
Vector2 EdgePoint(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

void FillTriangles(const Image& image, std::vector<Vector2>& out) {
    const float amount = image.Type() == ImageType::Filled ? image.FillAmount() : 1.0f;
    if (amount <= 0.0f) return;
    if (amount >= 1.0f) {
        Quad(0, 0, 1, 1, out);
        return;
    }
    switch (image.GetFillMethod()) {
        case FillMethod::Horizontal:
            if (image.GetFillOrigin() == Image::kOriginRight) {
                Quad(1.0f - amount, 0, 1, 1, out);
            } else {
                Quad(0, 0, amount, 1, out);
            }
            return;
        case FillMethod::Vertical:
            if (image.GetFillOrigin() == Image::kOriginTop) {
                Quad(0, 1.0f - amount, 1, 1, out);
            } else {
                Quad(0, 0, 1, amount, out);
            }
            return;
        case FillMethod::Radial360:
            break;
    }
    // The sweep starts at the origin's edge and turns clockwise or not; it is cut into
    // slices narrow enough that each slice's outer edge lies on one side of the square.
    static constexpr float kStartAngles[] = {-kPi / 2, 0.0f, kPi / 2,
                                             kPi};  // bottom, right, top, left
    const int origin = std::clamp(image.GetFillOrigin(), 0, 3);
    const float start = kStartAngles[origin];
    const float sweep = amount * 2.0f * kPi * (image.FillClockwise() ? -1.0f : 1.0f);
    // Split at every corner the sweep passes, plus steps of at most 45 degrees.
    std::vector<float> cuts{start};
    const float end = start + sweep;
    const float lo = std::min(start, end), hi = std::max(start, end);
    for (int k = -8; k <= 16; ++k) {
        const float corner = kPi / 4 + static_cast<float>(k) * kPi / 2;
        if (corner > lo && corner < hi) cuts.push_back(corner);
    }
    cuts.push_back(end);
    std::sort(cuts.begin(), cuts.end());
    const Vector2 centre{0.5f, 0.5f};
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        out.insert(out.end(), {centre, EdgePoint(cuts[i]), EdgePoint(cuts[i + 1])});
    }
}

Vector2 OnScreen(Vector2 p, const UiRect& rect, Quaternion turn) {
    // The square's origin is at the bottom left, the screen's at the top left.
    const Vector2 flat{rect.x + p.x * rect.width, rect.y + (1.0f - p.y) * rect.height};
    if (turn.w >= 1.0f) return flat;
    const Vector2 mid = rect.Center();
    // Turned with y up, as the object's rotation is meant, then back to y down.
    const Vector3 off = turn * Vector3{flat.x - mid.x, mid.y - flat.y, 0.0f};
    return {mid.x + off.x, mid.y - off.y};
}

}  // namespace bv::client
