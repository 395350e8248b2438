/*
 * Picks by level how a job's source becomes its result, filling either `clustered` or `skyline`.
 */
#include "client/lod/copy_job.h"

#include "client/lod/clustered_mesh.h"
#include "client/lod/lod_levels.h"

namespace bv::client::lod {

void CopyJob::Make() {
    // Tested first because kWhole is -1 and must not index kLevelTable.
    if (level == kWhole) {
        clustered = TiledMesh::Of(*source, grid);
    } else if (const Level& l = kLevelTable[level]; l.skyline) {
        skyline =
            std::make_shared<const Skyline>(Skyline::Of(*source, l.cell, l.smallest, settings));
    } else {
        auto copy = SimplifiedMesh(*source, l.cell);
        clustered = tiled ? TiledMesh::Of(*copy, grid) : TiledMesh::OneTile(std::move(copy));
    }
    // With the source gone, Make can't run twice.
    source.reset();
}

}  // namespace bv::client::lod
