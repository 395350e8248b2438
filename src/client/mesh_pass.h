#pragma once
// Draws the mesh renderers a camera sees: opaque ones sorted to share state, then the
// see-through ones back to front with blending.

#include <string>
#include <vector>

#include "client/gpu_meshes.h"
#include "client/gpu_textures.h"
#include "client/scene_lighting.h"
#include "client/shader_program.h"
#include "platform/matrix.h"
#include "platform/renderables.h"

namespace bv::client {

/// The sun's shadow, when one was drawn this frame.
struct ShadowInput {
    bool on = false;
    GLuint texture = 0;
    Matrix4x4 worldToShadow;  // world to [0, 1] texture space and depth
    float texel = 0.0f;
};

struct CameraView {
    Matrix4x4 viewProjection;
    Vector3 position;
};

class MeshPass {
public:
    bool Init(std::string& error);
    /// Draws `visible` (already culled); opaque first, then transparent.
    void Draw(const std::vector<VisibleRenderer>& visible, const CameraView& view,
              const SceneLighting& lighting, const ShadowInput& shadow, GpuMeshes& meshes,
              GpuTextures& textures);
    int LastDrawCalls() const { return drawCalls_; }

private:
    struct Item {
        const Material* material = nullptr;
        const GpuMesh* mesh = nullptr;
        const Matrix4x4* model = nullptr;
        uint32_t start = 0;
        uint32_t count = 0;
        float sqrDistance = 0.0f;
    };
    void Collect(const std::vector<VisibleRenderer>& visible, GpuMeshes& meshes);
    void DrawItems(const std::vector<Item>& items, GpuTextures& textures);

    ShaderProgram program_;
    struct Uniforms {
        GLint model, viewProj, normalMatrix, texST, kind, color, tex, cameraPos, sunDir,
            sunColor, ambientSky, ambientGround, skyColor, gloss, fogMode, fogParams, fogColor,
            shadowOn, shadowMap, shadowMatrix, shadowTexel;
    } u_{};
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    int drawCalls_ = 0;
};

}  // namespace bv::client
