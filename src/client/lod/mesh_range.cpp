/*
 * Lists a mesh's non-empty material runs as draw ranges.
 */
#include "client/lod/mesh_range.h"

#include "client/lod/copy_geometry.h"

namespace bv::client {

// Ranges hold the address of the caller's `mesh` pointer itself, so it must outlive them.
void AppendWholeRuns(const std::shared_ptr<Mesh>& mesh, float sqrDistance, float sqrMiddleDistance,
                     std::vector<MeshRange>& out) {
    lod::ForEachRun(*mesh, [&](size_t r, uint32_t start, uint32_t end) {
        if (end > start)
            out.push_back({&mesh, r, start, end - start, sqrDistance, sqrMiddleDistance});
    });
}

}  // namespace bv::client
