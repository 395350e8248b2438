#pragma once
// A map camera looking straight down sees the same city from one frame to the next. The
// big meshes that stand still and keep their look are drawn once into a picture of a
// square a good way wider than the map, and each frame that picture is laid into the map,
// turned to its heading; only what moves or changes (the aircraft, the rings, the water)
// is drawn over it. Software GL spends most of a map's time setting up the city's
// triangles, and this way it does so only every few hundred metres of flight.
//
// The picture is drawn again when the map's view reaches its edge; when the map's scale,
// layers or light change, or what far copies may leave out; when a mesh it holds moves,
// changes its look, is switched off or goes (that one is drawn live from then on); when a
// big mesh it lacks comes into the view; and once the copies it was first drawn from have
// all been made. A map that would need a new picture every frame is drawn directly.

#include <string>
#include <unordered_map>
#include <vector>

#include "client/gpu_meshes.h"
#include "client/gpu_textures.h"
#include "client/lod/mesh_lods.h"
#include "client/map_picture.h"
#include "client/mesh_pass.h"
#include "client/scene_lighting.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/render/renderables.h"

namespace bv::client {

class MapCache {
public:
    /// The picture reaches this much past the farthest corner of the map's view, as a share
    /// of that corner's distance from the middle: the view may travel that far before the
    /// picture is drawn again.
    static constexpr float kReach = 1.5f;
    /// Wider pictures than this many pixels are not made; such a map is drawn directly.
    static constexpr int kMaxPixels = 2048;
    /// After this many pictures in as many frames, the map is drawn directly for a while.
    static constexpr int kRestlessFrames = 3;
    static constexpr int kDirectFrames = 120;

    bool Init(std::string& error) { return picture_.Init(error); }
    /// For `camera`, seen with `view` (already culled into `visible`, `aspect` wide): takes
    /// what the picture holds out of `visible`, drawing the picture first when it no longer
    /// shows what the camera sees. False, with `visible` untouched, when the map is to be
    /// drawn directly: not an orthographic camera looking straight down with no distances of
    /// its own per layer, nothing big to hold, a picture too wide, or one needed every frame.
    /// Leaves whatever framebuffer the picture was drawn in bound.
    bool Prepare(const Camera& camera, const CameraView& view, float aspect, float distanceScale,
                 const SceneLighting& lighting, std::vector<VisibleRenderer>& visible,
                 MeshPass& pass, GpuMeshes& meshes, MeshLods& lods, GpuTextures& textures);
    /// Lays the picture into the bound target of the camera Prepare was last given.
    void Lay(const Camera& camera, const CameraView& view, float distanceScale);
    /// Pictures drawn so far, and the draw calls and triangles of the one drawn this frame.
    int Pictures() const { return pictures_; }
    int LastDrawCalls() const { return drawCalls_; }
    int64_t LastTriangles() const { return triangles_; }
    /// Forgets what it knows of renderers that are gone (between scenes).
    void Sweep();

private:
    struct MaterialLook {
        const Material* material = nullptr;
        ShaderKind shader = ShaderKind::Lit;
        Color color;
        const Texture* texture = nullptr;
        uint64_t textureVersion = 0;
        Vector2 offset, scale;
        float glossiness = 0.0f;
        int queue = 0;
        bool operator==(const MaterialLook&) const = default;
    };
    /// Everything about a renderer its part of the picture depends on.
    struct Look {
        Matrix4x4 localToWorld;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        int layer = 0;
        std::vector<MaterialLook> materials;
        bool operator==(const Look&) const = default;
    };
    struct Held {
        Ref<MeshRenderer> renderer;
        Look look;
        bool final = true;  // drawn from the copy it will keep being drawn from
    };
    /// What the whole picture depends on.
    struct Key {
        float metresPerPixel = 0.0f;
        uint32_t mask = 0;
        SceneLighting lighting;
        FarCopySettings farCopies;
        bool operator==(const Key&) const = default;
    };

    static Look LookOf(const MeshRenderer& r, const Matrix4x4& localToWorld);
    /// Big, opaque and not seen to move or change.
    bool Holdable(const MeshRenderer& r) const;
    /// Whether the picture still shows what the camera sees; marks what moved or changed.
    bool StillShows(const std::vector<VisibleRenderer>& visible, MeshPass& pass, MeshLods& lods);
    bool Draw(const Camera& camera, const CameraView& view, float halfSide,
              const SceneLighting& lighting, MeshPass& pass, GpuMeshes& meshes, MeshLods& lods,
              GpuTextures& textures);

    MapPicture picture_;
    bool drawn_ = false;
    Key key_;
    std::unordered_map<const MeshRenderer*, Held> held_;
    /// Renderers seen to move or change: drawn live. Keyed by address, checked by handle.
    std::unordered_map<const MeshRenderer*, Ref<MeshRenderer>> restless_;
    std::vector<VisibleRenderer> gathered_;
    int pictures_ = 0;
    int drawCalls_ = 0;
    int64_t triangles_ = 0;
    int redrawnInARow_ = 0;
    int directFor_ = 0;
};

}  // namespace bv::client
