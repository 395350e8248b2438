#pragma once
// Particles drawn as camera-facing squares: every live particle of the systems a camera
// sees, built into one streamed vertex buffer, blended (or added, for fire) over the scene.

#include <string>
#include <vector>

#include "client/gpu_textures.h"
#include "client/mesh_pass.h"
#include "client/scene_lighting.h"
#include "client/shader_program.h"
#include "platform/render/particle_system.h"

namespace bv::client {

class ParticlePass {
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    bool Init(std::string& error);
    /// `right` and `up` are the camera's world axes.
    void Draw(std::vector<ParticleSystem*>& systems, const CameraView& view, Vector3 right,
              Vector3 up, const SceneLighting& l, GpuTextures& textures);
    int LastParticleCount() const { return drawn_; }
    int LastDrawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        uint8_t r, g, b, a;
    };
    void EnsureIndices(size_t quads);

    ShaderProgram program_;
    GLint uViewProj_ = -1, uTex_ = -1, uColor_ = -1, uCameraPos_ = -1, uFogMode_ = -1,
          uFogParams_ = -1, uFogColor_ = -1, uAdditive_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexQuads_ = 0;
    GLuint dot_ = 0;  // soft round dot for systems without a texture
    std::vector<Vertex> vertices_;
    int drawn_ = 0;
    int drawCalls_ = 0;
};

}  // namespace bv::client
