#pragma once
// Copies for a map camera looking straight down: a big mesh's upward faces only (see
// upward_faces.h), and of a wide mesh only the tiles under the map.

#include <memory>
#include <unordered_map>
#include <vector>

#include "client/lod/mesh_lods.h"
#include "client/lod/mesh_range.h"
#include "client/lod/tiled_mesh.h"
#include "platform/math/matrix.h"
#include "platform/render/mesh.h"
#include "platform/render/renderables.h"

namespace bv::client {

class TopDownCopies {
public:
    /// Meshes with fewer triangles are drawn whole (wide meshes: fewer than
    /// MeshLods::kMinSpreadTriangles).
    static constexpr int kMinTriangles = MeshLods::kMinTriangles;

    /// The mesh to draw for `mesh`, placed by `localToWorld`, under a camera looking
    /// straight down: its copy of upward faces when the mesh is big and stands upright
    /// (made on first use, remade when the mesh changes), else the mesh itself.
    const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh,
                                     const Matrix4x4& localToWorld);
    /// What to draw of `mesh` for such a camera seeing `view`: its copy, and of a copy that
    /// spreads over several tiles only the tiles in view. A wide mesh is drawn from the
    /// upward faces of the clustered copy in `lods` whose cells are no wider than about a
    /// pixel and a half of the map (`metresPerPixel`), once it is made.
    void Ranges(const std::shared_ptr<Mesh>& mesh, float sqrDistance, const Matrix4x4& localToWorld,
                Vector3 eye, const Frustum& view, float metresPerPixel, MeshLods& lods,
                std::vector<MeshRange>& out);
    /// Forgets the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return copies_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        std::shared_ptr<Mesh> copy;
        std::shared_ptr<const TiledMesh> tiles;  // of the copy, when it spreads wide
        /// The upward faces of the clustered copies, and which copy each was taken from.
        std::shared_ptr<const TiledMesh> clustered[MeshLods::kClusteredLevels];
        const TiledMesh* from[MeshLods::kClusteredLevels] = {};
    };
    Entry* Copy(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& localToWorld);
    /// The copy in tiles a map of `metresPerPixel` draws a wide mesh from.
    static const TiledMesh& TilesFor(Entry& e, const std::shared_ptr<Mesh>& mesh,
                                     float metresPerPixel, MeshLods& lods);
    std::unordered_map<const Mesh*, Entry> copies_;
};

}  // namespace bv::client
