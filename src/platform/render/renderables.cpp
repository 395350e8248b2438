/*
 * Selects what a camera draws by walking the registries of mesh renderers and particle systems and
 * filtering by state, layer and distance. Visible also tests fog depth and the view volume, while
 * Statics ignores distance so its result depends less on where the camera stands. Digest condenses
 * such a list into one number, letting a caller notice a change by comparing it with an earlier
 * one.
 */
#include "platform/render/renderables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/hash.h"
#include "platform/core/registry.h"

namespace bv {
namespace {

/// The sky is drawn clear of the fog.
bool DrawnWithoutFog(const MeshRenderer& r) {
    // One sky material is enough to exempt the whole renderer; empty material slots are skipped.
    return std::any_of(r.Materials().begin(), r.Materials().end(),
                       [](const auto& m) { return m && m->Shader() == ShaderKind::Sky; });
}

/// How far along the view the nearest point of `b` is.
float NearestDepth(const Bounds& b, Vector3 eye, Vector3 forward) {
    // Subtracts the box's half-size along the view from the depth of its centre: a centre 10 ahead
    // with a half-depth of 2 gives 8. Boxes reaching behind the eye give negative values.
    const Vector3 e = b.Extents();
    return Vector3::Dot(b.Center() - eye, forward) -
           (e.x * std::fabs(forward.x) + e.y * std::fabs(forward.y) + e.z * std::fabs(forward.z));
}

}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
    Frustum f;
    auto row = [&](int r) { return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    auto r3 = row(3);
    for (int i = 0; i < 3; ++i) {
        auto ri = row(i);
        for (int s = 0; s < 2; ++s) {
            // Plus keeps points whose clip coordinate is at least -w, minus those at most w. Each
            // axis fills a neighbouring pair, so i = 1, s = 1 lands in planes[3].
            float sign = s == 0 ? 1.0f : -1.0f;
            Plane& p = f.planes[i * 2 + s];
            p.normal = {r3[0] + sign * ri[0], r3[1] + sign * ri[1], r3[2] + sign * ri[2]};
            p.d = r3[3] + sign * ri[3];
            // Dividing normal and d by the same length turns the plane equation into a true
            // distance; a zero normal is left as it is to avoid dividing by zero.
            float len = p.normal.Magnitude();
            if (len > 0.0f) {
                p.normal = p.normal / len;
                p.d /= len;
            }
        }
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    Vector3 c = b.Center();
    Vector3 e = b.Extents();
    for (const Plane& p : planes) {
        // How far the box reaches along the normal: half-sizes of 1 and normal (0.6, 0.8, 0) give
        // 1.4. A box is rejected only when wholly outside one plane, so some near the volume's
        // corners pass without being visible.
        float r =
            e.x * std::fabs(p.normal.x) + e.y * std::fabs(p.normal.y) + e.z * std::fabs(p.normal.z);
        if (Vector3::Dot(p.normal, c) + p.d < -r) return false;
    }
    return true;
}

void Renderables::Visible(const Camera& camera, const CullOptions& options,
                          std::vector<VisibleRenderer>& out) {
    out.clear();
    const GameObject* camObject = camera.GetGameObject();
    // The list is already cleared, so a camera without an object yields an empty result rather
    // than last frame's.
    if (!camObject) return;
    const Vector3 eye = camObject->GetTransform().Position();
    const Vector3 forward = camObject->GetTransform().Forward();
    Frustum frustum;
    if (options.frustum) {
        frustum = Frustum::FromMatrix(camera.ProjectionMatrix(options.aspect) *
                                      camera.WorldToCameraMatrix());
    }
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        GameObject* go = r->GetGameObject();
        // These cheap tests come before the matrix and the transformed bounds, which cost more per
        // renderer.
        if (!go || !r->GetMesh() || (options.skipStatic && r->IsStatic()) ||
            !r->IsActiveAndEnabled())
            continue;
        const int layer = go->Layer();
        if (!camera.DrawsLayer(layer)) continue;
        VisibleRenderer v;
        v.renderer = r;
        v.localToWorld = LocalToWorldMatrix(go->GetTransform());
        const Bounds world = r->GetMesh()->GetBounds().Transformed(v.localToWorld);
        v.sqrDistance = world.SqrDistance(eye);
        const float reach = camera.CullDistanceFor(layer) * options.distanceScale;
        // Compares squares to avoid a root: a culling distance of 500 scaled by 0.8 gives a reach
        // of 400, tested as 160000.
        if (v.sqrDistance > reach * reach) continue;
        // Fog goes by depth along the view, not straight-line distance. Materials are scanned only
        // for boxes already past the limit.
        if (NearestDepth(world, eye, forward) > options.fogLimit && !DrawnWithoutFog(*r)) continue;
        if (options.frustum && !frustum.Intersects(world)) continue;
        out.push_back(v);
    }
}

void Renderables::Statics(const Camera& camera, std::vector<VisibleRenderer>& out) {
    out.clear();
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->IsStatic()) continue;
        GameObject* go = r->GetGameObject();
        if (!go || !r->GetMesh() || !r->IsActiveAndEnabled() || !camera.DrawsLayer(go->Layer()))
            continue;
        // sqrDistance keeps its default 0 here, so these entries cannot be sorted by distance.
        VisibleRenderer v;
        v.renderer = r;
        v.localToWorld = LocalToWorldMatrix(go->GetTransform());
        out.push_back(v);
    }
}

// The order of the list counts too. Memory addresses are mixed in, so a digest is meaningful only
// within the running process.
uint64_t Renderables::Digest(const std::vector<VisibleRenderer>& list) {
    // FNV-1a a word at a time: a map takes it every frame over the whole city.
    uint64_t h = kFnv1aOffset;
    const auto mix = [&h](const void* bytes, size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < size; i += sizeof(uint64_t)) {
            uint64_t word = 0;
            // A tail shorter than eight bytes is padded with zeros, and copying avoids any
            // alignment demand on the source.
            std::memcpy(&word, p + i, std::min(sizeof word, size - i));
            h = (h ^ word) * 1099511628211ull;
        }
    };
    for (const VisibleRenderer& v : list) {
        const MeshRenderer* r = v.renderer;
        const Mesh* mesh = r->GetMesh().get();
        // The mesh is used without a null check, so the list may hold only renderers that have
        // one, as Visible and Statics ensure. The version reveals edits that leave the mesh's
        // address unchanged.
        const uint64_t ids[2] = {r->Serial(), mesh->Version()};
        mix(ids, sizeof ids);
        mix(&mesh, sizeof mesh);
        for (const auto& m : r->Materials()) {
            const Material* p = m.get();
            mix(&p, sizeof p);
        }
        mix(v.localToWorld.Data(), 16 * sizeof(float));
    }
    return h;
}

void Renderables::VisibleParticles(const Camera& camera, std::vector<ParticleSystem*>& out,
                                   float distanceScale) {
    out.clear();
    const GameObject* camObject = camera.GetGameObject();
    if (!camObject) return;
    const Vector3 eye = camObject->GetTransform().Position();
    for (ParticleSystem* ps : Registry<ParticleSystem>::All()) {
        GameObject* go = ps->GetGameObject();
        if (!go || ps->ParticleCount() == 0 || !go->ActiveInHierarchy()) continue;
        const int layer = go->Layer();
        if (!camera.DrawsLayer(layer)) continue;
        const float reach = camera.CullDistanceFor(layer) * distanceScale;
        // Uses the emitter's position alone, so particles that have drifted closer do not bring a
        // distant system back.
        if ((go->GetTransform().Position() - eye).SqrMagnitude() > reach * reach) continue;
        out.push_back(ps);
    }
}

}  // namespace bv
