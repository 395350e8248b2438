#pragma once
// Part of a mesh to draw, as the far copies hand it to the mesh pass.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace bv::client {

/// An index range of one of a mesh's material runs.
struct MeshRange {
    const std::shared_ptr<Mesh>* mesh = nullptr;
    size_t run = 0;
    uint32_t start = 0;
    uint32_t count = 0;
    /// From the camera to the nearest point of what the range covers, and to its middle
    /// (squared).
    float sqrDistance = 0.0f;
    float sqrMiddleDistance = 0.0f;
};

/// Appends the runs of `mesh` whole (a run of count 0 that stands alone covers every index).
void AppendWholeRuns(const std::shared_ptr<Mesh>& mesh, float sqrDistance, float sqrMiddleDistance,
                     std::vector<MeshRange>& out);

}  // namespace bv::client
