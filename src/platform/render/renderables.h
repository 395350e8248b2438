#pragma once
// What the client draws this frame: the cameras in drawing order and, for each, the mesh
// renderers and particle systems it sees. The lists are the caller's, reused from frame to
// frame, so a warm query allocates nothing.

#include <cmath>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/matrix.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace bv {

/// Six planes of a view volume, for box tests.
struct Frustum {
    struct Plane {
        Vector3 normal;
        float d = 0.0f;  // inside: Dot(normal, p) + d >= 0
    };
    Plane planes[6];

    /// From a projection * view matrix.
    static Frustum FromMatrix(const Matrix4x4& viewProjection);
    bool Intersects(const Bounds& b) const;
};

struct VisibleRenderer {
    MeshRenderer* renderer = nullptr;
    Matrix4x4 localToWorld;
    /// Squared distance from the camera to the nearest point of the renderer's box, for
    /// sorting see-through surfaces back to front.
    float sqrDistance = 0.0f;
};

struct CullOptions {
    float aspect = 16.0f / 9.0f;
    /// Scales the far plane and every per-layer distance (the quality level's draw distance).
    float distanceScale = 1.0f;
    /// Leave out what lies outside the view volume (shadow casters want it off).
    bool frustum = true;
    /// Leave out what lies wholly deeper along the view than this: past the end of the fog
    /// (which thickens with depth) it would be drawn in nothing but the fog's colour. The
    /// sky, drawn clear of the fog, stays.
    float fogLimit = INFINITY;
    /// Leave out static renderers (a map showing them from its kept picture).
    bool skipStatic = false;
};

class Renderables {
public:
    /// Active, enabled cameras in drawing order.
    static void Cameras(std::vector<Camera*>& out) { Camera::AllCameras(out); }
    /// Enabled renderers with a mesh, on an active object whose layer is in the camera's
    /// mask, no farther than that layer's culling distance.
    static void Visible(const Camera& camera, const CullOptions& options,
                        std::vector<VisibleRenderer>& out);
    /// Every active, enabled static renderer with a mesh on a layer the camera draws,
    /// wherever it is and however far.
    static void Statics(const Camera& camera, std::vector<VisibleRenderer>& out);
    /// A digest of `list` (which renderers, their meshes, versions, materials and places) that
    /// changes whenever any of that does.
    static uint64_t Digest(const std::vector<VisibleRenderer>& list);
    /// Particle systems with live particles on layers the camera draws, whose emitter is no
    /// farther than that layer's culling distance times `distanceScale`.
    static void VisibleParticles(const Camera& camera, std::vector<ParticleSystem*>& out,
                                 float distanceScale = 1.0f);
};

}  // namespace bv
