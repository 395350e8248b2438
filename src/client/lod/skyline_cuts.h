#pragma once
// The copies cut from one skyline for the ways cameras have lately seen it: one for each
// set of sides a camera can face and band of heights it is in.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/lod/skyline.h"
#include "client/lod/tiled_mesh.h"

namespace bv::client::lod {

class SkylineCuts {
public:
    struct Cut {
        int key = 0;  // sides and the band of heights the camera is in
        uint64_t used = 0;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<const TiledMesh> tiles;  // of a mesh that spreads wide, made when asked
    };

    /// The cut of `skyline` (of a mesh inside `bounds`) for a camera at `eye` (both in the
    /// mesh's space), cut now if need be, marked as used at `use`. Letting the least used
    /// one go to make room sets `dropped`.
    Cut& For(const Skyline& skyline, const Bounds& bounds, Vector3 eye, uint64_t use,
             bool& dropped);
    bool Empty() const { return cuts_.empty(); }

private:
    /// Cuts kept: one for each way the camera sees the mesh.
    static constexpr size_t kKept = 4;
    std::vector<Cut> cuts_;
};

}  // namespace bv::client::lod
