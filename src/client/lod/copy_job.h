#pragma once
// One level of one mesh's far copies, made off the frame: the clustered copy, the skyline
// or the whole mesh in tiles.

#include <cstdint>
#include <memory>

#include "client/lod/skyline.h"
#include "client/lod/tiled_mesh.h"
#include "platform/render/far_copy_settings.h"

namespace bv::client::lod {

struct CopyJob {
    /// The level that stands for the whole mesh in tiles, one below the first copy.
    static constexpr int kWhole = -1;

    const Mesh* key = nullptr;
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0;
    int level = 0;
    bool tiled = false;  // the copy is made in tiles of `grid`
    TileGrid grid;
    FarCopySettings settings;
    std::shared_ptr<const Mesh> source;  // a snapshot: the worker never reads a live mesh
    std::shared_ptr<const TiledMesh> clustered;
    std::shared_ptr<const Skyline> skyline;

    /// Makes the copy from `source`, and lets go of the source.
    void Make();
};

}  // namespace bv::client::lod
