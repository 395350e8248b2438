#pragma once
// What a map camera looking straight down can see of a big mesh: only the faces that look
// up. Walls are edge-on to it and the undersides face away, so a copy without them draws
// the same picture from far fewer triangles.

#include <memory>

#include "client/lod/tiled_mesh.h"
#include "platform/render/mesh.h"

namespace bv::client {

/// A copy of `mesh` with only the triangles whose normal points up (more than 0.3 of it
/// vertical); the material runs keep their order, each with what is left of it.
std::shared_ptr<Mesh> UpwardFaces(const Mesh& mesh);
/// The same of a mesh in tiles, still in its tiles.
std::shared_ptr<const TiledMesh> UpwardFaces(const TiledMesh& tiles);

}  // namespace bv::client
