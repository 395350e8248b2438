#include "client/renderer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_settings.h"

namespace bv::client {
namespace {

/// Renderers of a scene still being prepared in the background are not drawn.
void KeepLive(std::vector<VisibleRenderer>& list) {
    const Engine* engine = Engine::CurrentOrNull();
    if (!engine) return;
    std::erase_if(list, [&](const VisibleRenderer& v) {
        return !engine->IsLive(*v.renderer->GetGameObject());
    });
}

// How many draws software GL queues before its pixel workers are given them.
constexpr int kSoftwareFlushDraws = 16;
// How close to straight down a map camera looks for walls to be edge-on to it.
constexpr float kStraightDown = 0.999f;

constexpr const char* kPassFailed = "Renderer: a drawing pass is left out: ";

struct PixelRect {
    int x, y, w, h;
};

PixelRect ToPixels(Rect r, int width, int height) {
    const float x0 = std::clamp(r.x, 0.0f, 1.0f), y0 = std::clamp(r.y, 0.0f, 1.0f);
    const float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f),
                y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    const int px = static_cast<int>(x0 * static_cast<float>(width) + 0.5f);
    const int py = static_cast<int>(y0 * static_cast<float>(height) + 0.5f);
    return {px, py, static_cast<int>(x1 * static_cast<float>(width) + 0.5f) - px,
            static_cast<int>(y1 * static_cast<float>(height) + 0.5f) - py};
}

}  // namespace

Matrix4x4 DrawProjection(const Camera& camera, float aspect, float distanceScale) {
    const float farPlane = camera.FarClipPlane() * std::max(distanceScale, 0.01f);
    if (camera.Orthographic()) {
        const float h = camera.OrthographicSize(), w = h * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, camera.NearClipPlane(), farPlane);
    }
    return Matrix4x4::Perspective(camera.FieldOfViewAt(aspect), aspect, camera.NearClipPlane(),
                                  farPlane);
}

bool IsBackdrop(const Camera& first, const Camera& second) {
    const Rect a = first.ViewportRect(), b = second.ViewportRect();
    return first.ClearFlags() == CameraClearFlags::SolidColor &&
           second.ClearFlags() == CameraClearFlags::DepthOnly && !first.TargetTexture() &&
           !second.TargetTexture() && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height && (first.CullingMask() & second.CullingMask()) == 0;
}

bool Renderer::Init(GpuTier tier, std::string& /*error*/) {
    tier_ = tier;
    textures_.Init();
    // The passes build their programs when first used, so the first picture (the splash)
    // does not wait on shaders it does not draw with.
    shadowState_ = blobState_ = particleState_ = mapState_ = {};
    meshPass_.Reset();
    meshPass_.SetFlushInterval(tier == GpuTier::Software ? kSoftwareFlushDraws : 0);
    return true;
}

template <class Pass>
bool Renderer::Ready(Pass& pass, PassState& state) {
    if (state.tried) return state.ok;
    state.tried = true;
    std::string error;
    state.ok = pass.Init(error);
    if (!state.ok) Log::Error(kPassFailed + error);
    return state.ok;
}

void Renderer::Sweep() {
    meshes_.Sweep();
    textures_.Sweep();
    lods_.Sweep();
    meshPass_.Sweep();
}

ShadowInput Renderer::DrawShadows(int width, int height) {
    const QualityLevel& level = QualitySettings::Current();
    const DrawQuality q = DrawQualityFor(level, tier_);
    blobsOn_ = false;
    Camera* main = Camera::Main();
    if (q.shadows == ShadowQuality::None || !main || main->TargetTexture()) return {};
    if (q.shadows == ShadowQuality::ShadowMap && !lighting_.hasSun) return {};
    CullOptions o;
    o.aspect = main->Aspect(width, height);
    o.distanceScale = level.drawDistanceScale;
    o.frustum = false;  // casters behind the camera still throw shadows into view
    Renderables::Visible(*main, o, visible_);
    KeepLive(visible_);
    const Transform& t = main->GetGameObject()->GetTransform();
    if (q.shadows == ShadowQuality::Blob) {
        if (!Ready(blobShadows_, blobState_)) return {};
        blobShadows_.Collect(visible_, t.Position(), q.shadowDistance);
        blobsOn_ = true;
        return {};
    }
    if (!Ready(shadowMap_, shadowState_)) return {};
    ShadowInput shadow = shadowMap_.Render(visible_, t.Position(), t.Forward(), lighting_.toSun,
                                           q.shadowMapSize, q.shadowDistance, meshes_);
    shadow.taps = q.shadowTaps;
    return shadow;
}

void Renderer::DrawCameras(int width, int height, int hiddenTop, int hiddenBottom) {
    stats_ = {};
    openFrom_ = std::clamp(hiddenBottom, 0, height);
    openTo_ = std::max(openFrom_, height - std::clamp(hiddenTop, 0, height));
    const RenderSettings& scene = RenderSettings::Current();
    lods_.UseSettings(scene.farCopies);
    // Far copies let go of (the camera moved round a wide mesh, the scene changed what its
    // copies may leave out) free their uploads.
    if (lods_.TakeDropped()) meshes_.Sweep();
    lighting_ = SceneLighting::From(scene);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    const ShadowInput shadow = DrawShadows(width, height);

    Renderables::Cameras(cameras_);
    // Whatever no camera covers stays black rather than last frame's picture. When the
    // first camera on the window paints all of it (a colour or the sky behind everything),
    // clearing first only costs a pass over every pixel.
    const auto paintsWindow = [](const Camera& c) {
        const CameraClearFlags f = c.ClearFlags();
        const Rect r = c.ViewportRect();
        return (f == CameraClearFlags::SolidColor || f == CameraClearFlags::Skybox) &&
               r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= 1.0f && r.y + r.height >= 1.0f;
    };
    const auto firstOnWindow = std::find_if(cameras_.begin(), cameras_.end(),
                                            [](const Camera* c) { return !c->TargetTexture(); });
    if (firstOnWindow == cameras_.end() || !paintsWindow(**firstOnWindow)) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Disable(GL_SCISSOR_TEST);
        gl::Viewport(0, 0, width, height);
        gl::ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl::DepthMask(GL_TRUE);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = 0; i < cameras_.size(); ++i) {
        Camera* next = i + 1 < cameras_.size() ? cameras_[i + 1] : nullptr;
        DrawCamera(*cameras_[i], width, height, shadow, next && IsBackdrop(*cameras_[i], *next));
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, width, height);
}

void Renderer::DrawCamera(Camera& camera, int width, int height, const ShadowInput& shadow,
                          bool backdrop) {
    const std::shared_ptr<Texture>& target = camera.TargetTexture();
    int tw = width, th = height;
    GLuint framebuffer = 0;
    if (target && target->IsRenderTexture()) {
        const GpuTexture& t = textures_.Target(target);
        framebuffer = t.framebuffer;
        tw = t.width;
        th = t.height;
    }
    const PixelRect px = ToPixels(camera.ViewportRect(), tw, th);
    if (px.w <= 0 || px.h <= 0) return;
    // On the window, the rows that lie under something opaque are not drawn.
    PixelRect open = px;
    if (!target) {
        const int from = std::max(px.y, openFrom_), to = std::min(px.y + px.h, openTo_);
        open.y = from;
        open.h = to - from;
        if (open.h <= 0) return;
    }
    ++stats_.cameras;
    // A camera that draws all of its target needs no scissor (software rasterizers clip each
    // triangle that crosses the scissor's edges against it as well).
    const bool scissored = !(open.x == 0 && open.y == 0 && open.w == tw && open.h == th);
    const auto bindTarget = [&] {
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl::Viewport(px.x, px.y, px.w, px.h);
        if (scissored) {
            gl::Scissor(open.x, open.y, open.w, open.h);
            gl::Enable(GL_SCISSOR_TEST);
        } else {
            gl::Disable(GL_SCISSOR_TEST);
        }
    };
    bindTarget();

    const float scale = QualitySettings::Current().drawDistanceScale;
    const float aspect = static_cast<float>(px.w) / static_cast<float>(px.h);
    const Transform& t = camera.GetGameObject()->GetTransform();
    CameraView view{DrawProjection(camera, aspect, scale) * camera.WorldToCameraMatrix(),
                    t.Position(), t.Forward()};
    view.fromAbove = camera.Orthographic() && view.forward.y < -kStraightDown;
    if (view.fromAbove)
        view.metresPerPixel = 2.0f * camera.OrthographicSize() / static_cast<float>(px.h);
    // A camera may see through the scene's fog (the minimap, hundreds of metres up).
    SceneLighting lighting = lighting_;
    if (!camera.DrawsFog()) lighting.fogMode = 0;

    // A map keeps its static scenery in a picture and draws only what moves over it.
    const bool mapCamera = target && view.fromAbove && framebuffer != 0 &&
                           camera.ClearFlags() == CameraClearFlags::SolidColor &&
                           Ready(mapCache_, mapState_);
    MapShot shot;
    MapCache::Plan plan;
    if (mapCamera) {
        shot.eye = t.Position();
        shot.right = t.Right();
        shot.up = t.Up();
        shot.halfHeight = camera.OrthographicSize();
        shot.halfWidth = shot.halfHeight * aspect;
        shot.pixelsHigh = px.h;
        shot.nearPlane = camera.NearClipPlane();
        shot.farPlane = camera.FarClipPlane() * std::max(scale, 0.01f);
        Renderables::Statics(camera, statics_);
        KeepLive(statics_);
        const uint64_t key =
            MapCache::Key(camera, Renderables::Digest(statics_), MapCache::LightKey(lighting));
        plan = mapCache_.PlanFrame(camera, shot, key);
        if (plan.strip >= 0) {
            DrawMapStrip(camera, lighting, plan.strip);
            mapCache_.StripDrawn();
            bindTarget();
        }
    }

    gl::DepthMask(GL_TRUE);
    // A camera that fills its target clears all of it, hidden rows included: software GL
    // clears a whole target at once almost for free, while a clear held in by the scissor
    // is drawn as a full-size picture (about 2 ms a clear at 1280x720 on two threads).
    const bool wholeClear = scissored && px.x == 0 && px.y == 0 && px.w == tw && px.h == th;
    if (wholeClear) gl::Disable(GL_SCISSOR_TEST);
    switch (camera.ClearFlags()) {
        case CameraClearFlags::SolidColor: {
            const Color bg = camera.BackgroundColor();
            gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
            // A backdrop leaves the depth to the camera after it, which clears it anyway.
            gl::Clear(backdrop ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::DepthOnly:
            gl::Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Skybox: {
            // The sky is an object of its own, drawn by a camera of its own; a camera that
            // still asks for the sky gets the colour of the horizon, melting into the fog.
            const Vector3 h = lighting.fogMode != 0 ? lighting.fogColor : lighting.skyHorizon;
            gl::ClearColor(h.x, h.y, h.z, 1.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Nothing:
            break;
    }
    if (wholeClear) gl::Enable(GL_SCISSOR_TEST);

    if (plan.lay) mapCache_.Lay(shot, textures_);

    CullOptions o;
    o.aspect = aspect;
    o.distanceScale = scale;
    o.fogLimit = lighting.FullFogDistance();
    o.skipStatic = plan.lay;
    Renderables::Visible(camera, o, visible_);
    KeepLive(visible_);
    stats_.renderers += static_cast<int>(visible_.size());
    // Shadows fall in the pictures on the window, not in the minimap's.
    meshPass_.Prepare(visible_, view, lighting, target ? ShadowInput{} : shadow, meshes_, lods_);
    // A backdrop is painted over wherever the next camera draws, and what it holds (the
    // sky's dome, then the sun) lies in the order drawn: without the depth test software GL
    // fills it on its quick path for plain shaded pictures.
    if (backdrop) gl::Disable(GL_DEPTH_TEST);
    meshPass_.DrawOpaque(textures_);
    if (blobsOn_ && !target) stats_.drawCalls += blobShadows_.Draw(view);
    meshPass_.DrawTransparent(textures_);
    if (backdrop) gl::Enable(GL_DEPTH_TEST);
    stats_.drawCalls += meshPass_.LastDrawCalls();
    stats_.triangles += meshPass_.LastTriangles();

    Renderables::VisibleParticles(camera, particles_, scale);
    if (const Engine* engine = Engine::CurrentOrNull()) {
        std::erase_if(particles_,
                      [&](ParticleSystem* p) { return !engine->IsLive(*p->GetGameObject()); });
    }
    if (!particles_.empty() && Ready(particlePass_, particleState_)) {
        particlePass_.Draw(particles_, view, t.Right(), t.Up(), lighting, textures_);
        stats_.particles += particlePass_.LastParticleCount();
        stats_.drawCalls += particlePass_.LastDrawCalls();
        stats_.triangles += 2 * particlePass_.LastParticleCount();
    }
}

void Renderer::DrawMapStrip(const Camera& camera, const SceneLighting& lighting, int strip) {
    const MapPicture& picture = mapCache_.Coming();
    const GpuTexture& target = textures_.Target(mapCache_.ComingTarget());
    const int rows = picture.StripRows();
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    // The first strip clears the whole picture, as a clear held in by the scissor costs
    // software GL a drawn quad; the strips after it draw into rows nothing else touched.
    if (strip == 0) {
        gl::Disable(GL_SCISSOR_TEST);
        gl::DepthMask(GL_TRUE);
        const Color bg = camera.BackgroundColor();
        gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    gl::Viewport(0, strip * rows, target.width, rows);
    gl::Scissor(0, strip * rows, target.width, rows);
    gl::Enable(GL_SCISSOR_TEST);

    // The strip's own view: only what lies over it is drawn.
    CameraView view{picture.ViewProjection(strip), picture.Eye(), Vector3::Down()};
    view.fromAbove = true;
    view.metresPerPixel = picture.TexelSize();
    const Frustum region = Frustum::FromMatrix(view.viewProjection);
    pictured_.clear();
    for (VisibleRenderer v : statics_) {
        const Bounds world = v.renderer->GetMesh()->GetBounds().Transformed(v.localToWorld);
        if (!region.Intersects(world)) continue;
        v.sqrDistance = world.SqrDistance(view.position);
        pictured_.push_back(v);
    }
    meshPass_.Prepare(pictured_, view, lighting, ShadowInput{}, meshes_, lods_);
    meshPass_.DrawOpaque(textures_);
    meshPass_.DrawTransparent(textures_);
    stats_.drawCalls += meshPass_.LastDrawCalls();
    stats_.triangles += meshPass_.LastTriangles();
}

}  // namespace bv::client
