#pragma once
// Draws the mesh renderers a camera sees: opaque ones sorted to share programs and state,
// then (after the sky has filled what they left) the see-through ones back to front with
// blending. Each surface is drawn with a build of the mesh program made for what it uses.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/gpu_meshes.h"
#include "client/gpu_textures.h"
#include "client/lod/mesh_lods.h"
#include "client/lod/top_down_copies.h"
#include "client/scene_lighting.h"
#include "client/shader_program.h"
#include "client/shaders.h"
#include "platform/math/matrix.h"
#include "platform/render/renderables.h"

namespace bv::client {

/// The sun's shadow, when one was drawn this frame.
struct ShadowInput {
    bool on = false;
    GLuint texture = 0;
    Matrix4x4 worldToShadow;  // world to [0, 1] texture space and depth
    float texel = 0.0f;
    /// Lookups per shaded pixel (1 or 4).
    int taps = 1;
};

struct CameraView {
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 forward;  // the way the camera looks (fog goes by depth along it)
    /// An orthographic camera looking straight down (a map) sees only upward faces...
    bool fromAbove = false;
    /// ... and what is smaller than a pixel of its picture, this many metres across, is lost.
    float metresPerPixel = 0.0f;
};

class MeshPass {
public:
    /// Forgets the programs built so far (each is built on its first use).
    void Reset();
    /// Forgets the copies made for cameras looking down at meshes that are gone.
    void Sweep() { fromAbove_.Sweep(); }
    /// Hands the queued drawing to the driver every `draws` draw calls (0: never).
    void SetFlushInterval(int draws) { flushEvery_ = draws; }
    /// Sorts `visible` (already culled) for drawing with this camera's view and light.
    /// Big meshes far away are drawn from their coarser copies in `lods`.
    void Prepare(const std::vector<VisibleRenderer>& visible, const CameraView& view,
                 const SceneLighting& lighting, const ShadowInput& shadow, GpuMeshes& meshes,
                 MeshLods& lods);
    void DrawOpaque(GpuTextures& textures);
    void DrawTransparent(GpuTextures& textures);
    /// Draw calls and triangles since the last Prepare.
    int LastDrawCalls() const { return drawCalls_; }
    int64_t LastTriangles() const { return triangles_; }
    /// Program builds so far (one per variant a frame has needed).
    size_t ProgramCount() const { return programs_.size(); }

private:
    struct Uniforms {
        GLint model, viewProj, normalMatrix, texST, color, tex, cameraPos, sunDir, sunColor,
            ambientSky, ambientGround, skyColor, gloss, fogParams, fogColor, shadowMap,
            shadowMatrix, shadowTexel, cameraForward;
    };
    struct Program {
        ShaderProgram program;
        Uniforms u{};
        bool broken = false;
    };
    struct Item {
        const Material* material = nullptr;
        const GpuMesh* mesh = nullptr;
        const Matrix4x4* model = nullptr;
        uint32_t start = 0;
        uint32_t count = 0;
        float sqrDistance = 0.0f;
        float sqrMiddleDistance = 0.0f;
        int variant = 0;
    };
    Program* ProgramFor(const shaders::MeshVariant& variant);
    shaders::MeshVariant VariantOf(const Material& m) const;
    void Collect(const std::vector<VisibleRenderer>& visible, GpuMeshes& meshes, MeshLods& lods);
    void UseProgram(Program& p);
    void DrawItems(const std::vector<Item>& items, GpuTextures& textures);

    std::unordered_map<int, std::unique_ptr<Program>> programs_;
    TopDownCopies fromAbove_;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<MeshRange> ranges_;
    CameraView view_;
    SceneLighting lighting_;
    ShadowInput shadow_;
    int drawCalls_ = 0;
    int64_t triangles_ = 0;
    int flushEvery_ = 0;
};

}  // namespace bv::client
