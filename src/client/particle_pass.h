#pragma once
// Particles drawn as camera-facing squares: every live particle of the systems a camera
// sees, built into one streamed vertex buffer, blended (or added, for fire) over the scene.
// A system without a picture draws soft round dots; each particle's fog is worked out once
// for the whole square.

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

    /// A build of the program: with a picture or the soft dot, blended or added.
    struct Variant {
        ShaderProgram program;
        GLint viewProj = -1, tex = -1;
    };
    Variant variants_[4];
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t indexQuads_ = 0;
    std::vector<Vertex> vertices_;
    int drawn_ = 0;
    int drawCalls_ = 0;
};

}  // namespace bv::client
