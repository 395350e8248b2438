#include "client/map_cache.h"

#include <algorithm>
#include <cmath>

#include "client/live_renderers.h"
#include "platform/core/game_object.h"

namespace bv::client {
namespace {

// How close to straight down the camera must look: tipped, the picture's ground would slide
// under the map with height.
constexpr float kStraightDown = 0.99999f;
// Held meshes span these heights and a metre more each way.
constexpr float kHeightMargin = 1.0f;

bool LooksStraightDown(const Camera& camera, const CameraView& view) {
    if (!camera.Orthographic() || view.forward.y > -kStraightDown) return false;
    const auto& distances = camera.LayerCullDistances();
    return std::all_of(distances.begin(), distances.end(), [](float d) { return d <= 0.0f; });
}

}  // namespace

MapCache::Look MapCache::LookOf(const MeshRenderer& r, const Matrix4x4& localToWorld) {
    Look look;
    look.localToWorld = localToWorld;
    look.mesh = r.GetMesh().get();
    look.meshVersion = r.GetMesh() ? r.GetMesh()->Version() : 0;
    look.layer = r.GetGameObject() ? r.GetGameObject()->Layer() : 0;
    for (const auto& m : r.Materials()) {
        MaterialLook ml;
        if (m) {
            ml = {m.get(),
                  m->Shader(),
                  m->GetColor(),
                  m->MainTexture().get(),
                  m->MainTexture() ? m->MainTexture()->Version() : 0,
                  m->MainTextureOffset(),
                  m->MainTextureScale(),
                  m->Glossiness(),
                  m->RenderQueue()};
        }
        look.materials.push_back(ml);
    }
    return look;
}

bool MapCache::Holdable(const MeshRenderer& r) const {
    if (!r.GetMesh() || !MeshLods::WorthCopying(*r.GetMesh())) return false;
    if (std::any_of(r.Materials().begin(), r.Materials().end(),
                    [](const auto& m) { return m && m->IsTransparent(); })) {
        return false;
    }
    const auto restless = restless_.find(&r);
    return restless == restless_.end() || restless->second.Get() != &r;
}

bool MapCache::StillShows(const std::vector<VisibleRenderer>& visible, MeshPass& pass,
                          MeshLods& lods) {
    bool shows = true;
    bool allFinal = true, wasFinal = true;
    for (auto& [key, h] : held_) {
        const MeshRenderer* r = h.renderer.Get();
        if (!r || !r->IsActiveAndEnabled() || !r->GetGameObject()) {
            shows = false;
            continue;
        }
        const Look now = LookOf(*r, LocalToWorldMatrix(r->GetGameObject()->GetTransform()));
        if (!(now == h.look)) {
            restless_[key] = h.renderer;
            shows = false;
            continue;
        }
        if (!h.final) {
            wasFinal = false;
            h.final = pass.FromAbove().Final(r->GetMesh(), h.look.localToWorld, key_.metresPerPixel,
                                             lods);
            allFinal = allFinal && h.final;
        }
    }
    // Drawn from stand-ins: once every copy it waited for is made, the picture is drawn anew.
    if (!wasFinal && allFinal) shows = false;
    for (const VisibleRenderer& v : visible) {
        if (Holdable(*v.renderer) && !held_.contains(v.renderer)) shows = false;
    }
    return shows;
}

bool MapCache::Draw(const Camera& camera, const CameraView& view, float halfSide,
                    const SceneLighting& lighting, MeshPass& pass, GpuMeshes& meshes,
                    MeshLods& lods, GpuTextures& textures) {
    // Everything the camera's layers hold under the picture's square, however far from the
    // camera itself.
    CullOptions o;
    o.frustum = false;
    o.distanceScale = 1e6f;
    Renderables::Visible(camera, o, gathered_);
    KeepLive(gathered_);
    PictureArea area{view.position.x, view.position.z, halfSide, -INFINITY, INFINITY, 0};
    held_.clear();
    std::erase_if(gathered_, [&](const VisibleRenderer& v) {
        if (!Holdable(*v.renderer)) return true;
        const Bounds b = v.renderer->GetMesh()->GetBounds().Transformed(v.localToWorld);
        if (std::abs(b.Center().x - area.x) > b.Extents().x + halfSide ||
            std::abs(b.Center().z - area.z) > b.Extents().z + halfSide) {
            return true;
        }
        area.top = std::max(area.top, b.max.y + kHeightMargin);
        area.bottom = std::min(area.bottom, b.min.y - kHeightMargin);
        return false;
    });
    if (gathered_.empty()) return false;
    area.pixels = static_cast<int>(std::ceil(2.0f * halfSide / view.metresPerPixel));
    if (area.pixels > kMaxPixels || !picture_.BeginDrawing(area)) return false;
    CameraView from{area.ViewProjection(), {area.x, area.top, area.z}, Vector3::Down()};
    from.fromAbove = true;
    from.metresPerPixel = view.metresPerPixel;
    pass.Prepare(gathered_, from, lighting, ShadowInput{}, meshes, lods);
    pass.DrawOpaque(textures);
    drawCalls_ = pass.LastDrawCalls();
    triangles_ = pass.LastTriangles();
    for (const VisibleRenderer& v : gathered_) {
        held_[v.renderer] = {v.renderer, LookOf(*v.renderer, v.localToWorld),
                             pass.FromAbove().Final(v.renderer->GetMesh(), v.localToWorld,
                                                    view.metresPerPixel, lods)};
    }
    ++pictures_;
    return true;
}

bool MapCache::Prepare(const Camera& camera, const CameraView& view, float aspect,
                       float /*distanceScale*/, const SceneLighting& lighting,
                       std::vector<VisibleRenderer>& visible, MeshPass& pass, GpuMeshes& meshes,
                       MeshLods& lods, GpuTextures& textures) {
    drawCalls_ = 0;
    triangles_ = 0;
    if (directFor_ > 0) {
        --directFor_;
        drawn_ = false;
        return false;
    }
    if (!LooksStraightDown(camera, view) || view.metresPerPixel <= 0.0f) return false;
    const Transform& t = camera.GetGameObject()->GetTransform();
    const float h = camera.OrthographicSize(), w = h * aspect;
    const Vector3 right = t.Right() * w, up = t.Up() * h;
    const Key key{view.metresPerPixel, camera.CullingMask(), lighting, lods.Settings()};
    // Every corner of the view inside the picture, half a pixel in from its edge.
    const auto inside = [&] {
        for (const Vector3 c : {right + up, right - up, up - right, Vector3{} - right - up}) {
            const Vector3 p = view.position + c;
            if (!picture_.Area().Holds(p.x, p.z, 0.5f * view.metresPerPixel)) return false;
        }
        return true;
    };
    if (!drawn_ || !(key == key_) || !inside() || !StillShows(visible, pass, lods)) {
        key_ = key;
        const float corner = std::sqrt(w * w + h * h);
        drawn_ = Draw(camera, view, corner * kReach, lighting, pass, meshes, lods, textures);
        redrawnInARow_ = drawn_ ? redrawnInARow_ + 1 : kRestlessFrames;
        if (redrawnInARow_ >= kRestlessFrames) {
            // New pictures every frame cost far more than the map drawn directly, and a map
            // with nothing big to hold gains nothing from one.
            redrawnInARow_ = 0;
            directFor_ = kDirectFrames;
        }
        if (!drawn_) return false;
    } else {
        redrawnInARow_ = 0;
    }
    std::erase_if(visible, [&](const VisibleRenderer& v) { return held_.contains(v.renderer); });
    return true;
}

void MapCache::Lay(const Camera& camera, const CameraView& view, float distanceScale) {
    if (!drawn_) return;
    picture_.Lay(view.viewProjection, view.position.y, camera.NearClipPlane(),
                 camera.FarClipPlane() * std::max(distanceScale, 0.01f));
}

void MapCache::Sweep() {
    // The picture of a scene that has ended holds renderers that are gone: the next frame
    // draws a new one.
    std::erase_if(restless_, [](const auto& kv) { return !kv.second.Get(); });
    redrawnInARow_ = 0;
    directFor_ = 0;
}

}  // namespace bv::client
