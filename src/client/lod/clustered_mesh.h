#pragma once
// The middle-distance copy of a big mesh: its vertices clustered on a grid.

#include <memory>

#include "platform/render/mesh.h"

namespace bv::client {

/// A coarser copy of `mesh`: vertices that fall in the same `cell`-metre box of the grid
/// and face the same way become one (at their mean position and colour); triangles that
/// collapse are dropped, and so are faces turned to the ground. The corners of faces eight
/// cells long or more stay as they are. Shapes smaller than a cell vanish, larger ones keep
/// their outline. The material runs keep their order, each with what is left of its
/// triangles.
std::shared_ptr<Mesh> SimplifiedMesh(const Mesh& mesh, float cell);

}  // namespace bv::client
