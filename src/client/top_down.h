#pragma once
// What a map camera looking straight down can see of a big mesh: only the faces that look
// up (roofs, streets, parks, hillsides). Walls are edge-on to it and the undersides face
// away, so a copy without them draws the same picture from far fewer triangles.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/matrix.h"
#include "platform/mesh.h"

namespace bv::client {

/// A copy of `mesh` with only the triangles whose normal points up (more than 0.3 of it
/// vertical); the material runs keep their order, each with what is left of it.
std::shared_ptr<Mesh> UpwardFaces(const Mesh& mesh);

class TopDownCopies {
public:
    /// Meshes with fewer triangles are drawn whole.
    static constexpr int kMinTriangles = 1500;

    /// The mesh to draw for `mesh`, placed by `localToWorld`, under a camera looking
    /// straight down: its copy of upward faces when the mesh is big and stands upright
    /// (made on first use, remade when the mesh changes), else the mesh itself.
    const std::shared_ptr<Mesh>& For(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& localToWorld);
    /// Forgets the copies of meshes that are gone.
    void Sweep();
    size_t Count() const { return copies_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> source;
        uint64_t version = 0;
        std::shared_ptr<Mesh> copy;
    };
    std::unordered_map<const Mesh*, Entry> copies_;
};

}  // namespace bv::client
