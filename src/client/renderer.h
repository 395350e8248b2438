#pragma once
// Turns the scene model into pixels: every active camera in depth order, each into the
// window or its target texture, clearing as its flags say, then the meshes it sees (with the sun's
// shadow, or blobs under moving things, for cameras on the window) and the particles. What the
// shadows cost follows the quality level and the driver's tier.

#include <memory>
#include <string>
#include <vector>

#include "client/blob_shadows.h"
#include "client/draw_quality.h"
#include "client/gpu_meshes.h"
#include "client/gpu_textures.h"
#include "client/map_cache.h"
#include "client/mesh_pass.h"
#include "client/particle_pass.h"
#include "client/shadow_map.h"
#include "platform/render/camera.h"
#include "platform/render/renderables.h"

namespace bv::client {

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int64_t triangles = 0;
    int renderers = 0;
    int particles = 0;
};

class Renderer {
public:
    /// Needs the window's context current. On failure `error` names the program that failed.
    bool Init(GpuTier tier, std::string& error);
    GpuTier Tier() const { return tier_; }
    /// Draws every camera; the window's drawable area is `width` x `height` pixels, of
    /// which the rows `hiddenTop` from the top and `hiddenBottom` from the bottom are left
    /// undrawn on the window (something opaque lies over them).
    void DrawCameras(int width, int height, int hiddenTop = 0, int hiddenBottom = 0);
    /// A frame whose UI hides every camera: nothing is drawn, and the stats say so.
    void SkipCameras() { stats_ = {}; }
    const RenderStats& Stats() const { return stats_; }
    /// Whole pictures of the static scenery drawn for map cameras so far.
    int MapPictures() const { return mapCache_.Drawings(); }
    GpuTextures& Textures() { return textures_; }
    /// Frees uploads whose meshes and textures are gone (between scenes).
    void Sweep();

private:
    /// Whether a pass was built (tried once, on its first use).
    struct PassState {
        bool tried = false;
        bool ok = false;
    };
    template <class Pass>
    bool Ready(Pass& pass, PassState& state);
    /// Draws `camera`; a `backdrop` (see IsBackdrop) draws without the depth test.
    void DrawCamera(Camera& camera, int width, int height, const ShadowInput& shadow,
                    bool backdrop);
    ShadowInput DrawShadows(int width, int height);
    /// Draws strip `strip` of the map cache's coming picture for the map camera `camera`:
    /// the static scenery `statics_` over it.
    void DrawMapStrip(const Camera& camera, const SceneLighting& lighting, int strip);

    GpuMeshes meshes_;
    MeshLods lods_;
    GpuTextures textures_;
    MeshPass meshPass_;
    ShadowMap shadowMap_;
    BlobShadows blobShadows_;
    bool blobsOn_ = false;
    MapCache mapCache_;
    PassState shadowState_, blobState_, particleState_, mapState_;
    GpuTier tier_ = GpuTier::Hardware;
    ParticlePass particlePass_;
    SceneLighting lighting_;
    std::vector<Camera*> cameras_;
    std::vector<VisibleRenderer> visible_;
    /// The static renderers a map camera draws, and those of them under its picture.
    std::vector<VisibleRenderer> statics_, pictured_;
    std::vector<ParticleSystem*> particles_;
    RenderStats stats_;
    /// The rows of the window the cameras on it draw this frame, bottom first (GL's way up).
    int openFrom_ = 0, openTo_ = 0;
};

/// The projection the client draws a camera with: its own, with the far plane stretched
/// by the quality level's draw distance.
Matrix4x4 DrawProjection(const Camera& camera, float aspect, float distanceScale);

/// Whether `first` (earlier in depth order) only lays a background under `second`: it
/// clears to a colour, `second` clears only depth, both draw into the same part of the
/// window and no layer is drawn by both. The sky's camera and the main camera are such a
/// pair.
bool IsBackdrop(const Camera& first, const Camera& second);

}  // namespace bv::client
