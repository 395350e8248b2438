/*
 * Names a copy after its original and packs finished arrays into a new mesh, moving them rather
 * than copying.
 */
#include "client/lod/copy_geometry.h"

namespace bv::client::lod {

std::string FarName(const Mesh& mesh) { return mesh.Name() + " (far)"; }

// The runs are offsets into `indices`, so both must come from the same pass; uvs and colours may
// be empty.
std::shared_ptr<Mesh> FarMesh(std::string name, std::vector<Vector3> positions,
                              std::vector<uint32_t> indices, std::vector<Vector3> normals,
                              std::vector<Vector2> uvs, std::vector<Color> colors,
                              std::vector<SubMesh> runs) {
    auto far = Mesh::Create();
    far->SetName(std::move(name));
    far->SetGeometry(std::move(positions), std::move(indices), std::move(normals), std::move(uvs),
                     std::move(colors));
    // A lone run stays the default one, which covers every index.
    if (runs.size() > 1) far->SetSubMeshes(std::move(runs));
    return far;
}

}  // namespace bv::client::lod
