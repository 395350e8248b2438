/*
 * Keeps a GPU copy of each mesh it is asked for, in a map keyed by the mesh's address. Get finds
 * or creates the entry, drops it if the address now belongs to another mesh, and uploads when
 * there is no vertex array or the version differs. Sweep erases entries whose mesh has died.
 * Uploading and freeing call OpenGL, so they need the context current.
 */
#include "client/gpu_meshes.h"

#include <cstring>
#include <vector>

namespace bv::client {
namespace {

// Interleaved: position, normal, uv, colour as four bytes.
struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint8_t r, g, b, a;
};
// The attribute offsets in Upload (0, 12, 24, 32) and its stride rest on this layout without
// padding: eight floats take 32 bytes, the colour four.
static_assert(sizeof(Vertex) == 36);

// Adding 0.5 rounds to nearest, so 0.5 becomes 128; clamping first keeps the result within a byte.
uint8_t Byte(float v) { return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

GpuMeshes::~GpuMeshes() {
    for (auto& [key, gpu] : meshes_) Free(gpu);
}

void GpuMeshes::Free(GpuMesh& gpu) {
    if (!gl::DeleteBuffers) return;
    if (gpu.vbo) gl::DeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) gl::DeleteBuffers(1, &gpu.ibo);
    if (gpu.vao) gl::DeleteVertexArrays(1, &gpu.vao);
    // A zero vao is what makes Get upload again.
    gpu = {};
}

const GpuMesh& GpuMeshes::Get(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& gpu = meshes_[mesh.get()];
    // A new mesh may reuse the address of a freed one: the weak pointer tells them apart.
    if (gpu.vao && (gpu.source.expired() || gpu.source.lock() != mesh)) Free(gpu);
    if (!gpu.vao || gpu.version != mesh->Version()) {
        gpu.source = mesh;
        Upload(*mesh, gpu);
    }
    return gpu;
}

void GpuMeshes::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (!gpu.vao) {
        gl::GenVertexArrays(1, &gpu.vao);
        gl::GenBuffers(1, &gpu.vbo);
        gl::GenBuffers(1, &gpu.ibo);
    }
    const size_t n = mesh.Vertices().size();
    std::vector<Vertex> verts(n);
    const bool hasColors = !mesh.Colors().empty();
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.Vertices()[i];
        // Normals and uvs are read for each vertex, so both must be at least as long as the
        // positions; colours may be absent altogether.
        const Vector3& nr = mesh.Normals()[i];
        const Vector2& t = mesh.Uvs()[i];
        Color c = hasColors ? mesh.Colors()[i] : Color::White();
        verts[i] = {p.x, p.y, p.z,       nr.x,      nr.y,      nr.z,
                    t.x, t.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    }
    // The vertex array records the index buffer binding and attribute pointers set below, so it
    // has to be bound first.
    gl::BindVertexArray(gpu.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), verts.data(),
                   GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                   mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    gl::EnableVertexAttribArray(kPosition);
    gl::VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(kNormal);
    gl::VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    gl::EnableVertexAttribArray(kUv);
    gl::VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    gl::EnableVertexAttribArray(kColor);
    gl::VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(32));
    gl::BindVertexArray(0);
    gpu.version = mesh.Version();
}

void GpuMeshes::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bv::client
