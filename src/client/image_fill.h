#pragma once
// The part of an image a fill shows (fuel gauges, progress bars, radial timers), as
// triangles in the image's own 0..1 square (origin bottom left), so the same numbers serve
// as positions and texture coordinates.

#include <vector>

#include "platform/math/math.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bv::client {

/// Appends three corners per triangle. A simple image, or a full fill, is the whole square;
/// an empty fill adds nothing.
void FillTriangles(const Image& image, std::vector<Vector2>& out);

/// Where point `p` of the image's square lands on the screen (pixels, y down) when the image
/// fills `rect` and is turned by `turn` about the rectangle's middle: a spinner's picture
/// turns with its object (a turn about z by a positive angle is anticlockwise on screen).
Vector2 OnScreen(Vector2 p, const UiRect& rect, Quaternion turn);

}  // namespace bv::client
