#pragma once
// Far-away copies of big meshes (the merged blocks of a city): drawn past a distance where
// a building is a few pixels wide, with fewer triangles for the software drivers to set up.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/mesh.h"

namespace bv::client {

/// A coarser copy of `mesh`: vertices that fall in the same `cell`-metre box of the grid
/// and face the same way become one (at their mean position and colour); triangles that
/// collapse are dropped. Shapes smaller than a cell vanish, larger ones keep their outline.
/// The material runs keep their order, each with what is left of its triangles.
std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, float cell);

class MeshLods {
public:
    /// Meshes with fewer triangles are always drawn whole.
    static constexpr int kMinTriangles = 1500;
    static constexpr int kLevels = 3;

    /// The mesh to draw for `mesh` seen from `distance` metres: itself near by, a coarser
    /// copy (made on first use, remade when the mesh changes) farther out.
    const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh, float distance);
    /// Forgets the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return lods_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        std::shared_ptr<Mesh> levels[kLevels];
    };
    std::unordered_map<const Mesh*, Entry> lods_;
};

}  // namespace bv::client
