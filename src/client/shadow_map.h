#pragma once
// The sun's shadow map: depth of the shadow casters seen from the sun, over a square
// region in front of the main camera that the quality level sizes.

#include <string>
#include <vector>

#include "client/gpu_meshes.h"
#include "client/mesh_pass.h"
#include "client/shader_program.h"
#include "platform/render/renderables.h"

namespace bv::client {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(std::string& error);
    /// Draws the casters among `candidates` that lie near the region. `size` is the map's
    /// side in texels, `distance` how far ahead of the camera shadows reach.
    ShadowInput Render(const std::vector<VisibleRenderer>& candidates, Vector3 cameraPosition,
                       Vector3 cameraForward, Vector3 toSun, int size, float distance,
                       GpuMeshes& meshes);

private:
    void Resize(int size);
    void Free();

    ShaderProgram program_;
    GLint uLightMvp_ = -1;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace bv::client
