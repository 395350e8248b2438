#pragma once
// The part of an image a fill shows (fuel gauges, progress bars, radial timers), as
// triangles in the image's own 0..1 square (origin bottom left), so the same numbers serve
// as positions and texture coordinates.

#include <vector>

#include "platform/math/math.h"
#include "platform/ui/image.h"

namespace bv::client {

/// Appends three corners per triangle. A simple image, or a full fill, is the whole square;
/// an empty fill adds nothing.
void FillTriangles(const Image& image, std::vector<Vector2>& out);

}  // namespace bv::client
