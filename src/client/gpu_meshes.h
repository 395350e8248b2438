#pragma once
// Meshes uploaded to the GPU, one vertex array per mesh, re-uploaded when the mesh's
// version moves on and freed once the mesh itself is gone.

#include <memory>
#include <unordered_map>

#include "client/gl.h"
#include "platform/render/mesh.h"

namespace bv::client {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> source;
};

class GpuMeshes {
public:
    /// Attribute slots shared by every shader that draws meshes.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kNormal = 1;
    static constexpr GLuint kUv = 2;
    static constexpr GLuint kColor = 3;

    GpuMeshes() = default;
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    /// The uploaded form of `mesh`, uploading it first if needed.
    const GpuMesh& Get(const std::shared_ptr<Mesh>& mesh);
    /// Frees the uploads of meshes that no longer exist.
    void Sweep();
    size_t Count() const { return meshes_.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

}  // namespace bv::client
