/*
 * Decides each frame whether a map camera can lay a kept top-down picture of the static scenery
 * instead of drawing that scenery again. PlanFrame tests the picture in use against the shot and
 * its key and, when a new one is needed, begins it and hands out its strips. Each strip is to be
 * drawn into ComingTarget and reported through StripDrawn; once all are in, a later PlanFrame
 * swaps the new picture in. Lay does not check the picture, so it belongs only in frames whose
 * plan says to lay.
 */
#include "client/map_cache.h"

#include <algorithm>
#include <cmath>

#include "client/shaders.h"
#include "client/vertex_array.h"
#include "platform/core/hash.h"
#include "platform/render/camera.h"
#include "platform/render/quality_settings.h"

namespace bv::client {
namespace {

// Scales of map and picture agree to this fraction (a zoom changes them far more).
constexpr float kScaleTolerance = 1e-4f;

uint64_t Mix(uint64_t h, const void* bytes, size_t size) {
    return Fnv1a(std::string_view(static_cast<const char*>(bytes), size), h);
}

}  // namespace

MapPicture MapPicture::For(const MapShot& shot, uint64_t key) {
    MapPicture p;
    p.valid = true;
    p.key = key;
    p.centreX = shot.eye.x;
    p.centreZ = shot.eye.z;
    p.metresPerPixel = shot.MetresPerPixel();
    const float halfDiagonal = std::hypot(shot.halfWidth, shot.halfHeight);
    // The half diagonal covers the map at any heading. Half sizes of 400 by 300 m give 500 + 0.6 *
    // 300 = 680 m, which at 2 m per pixel asks for 2 * 680 * 2 / 2 = 1360 texels.
    p.halfSide = halfDiagonal + kTravel * shot.halfHeight;
    // A whole number of rows in each strip.
    const int side = std::clamp(
        static_cast<int>(std::ceil(2.0f * p.halfSide * kTexelsPerPixel / p.metresPerPixel)),
        kSmallestSide, kLargestSide);
    p.side = (side + kStrips - 1) / kStrips * kStrips;
    p.eyeY = shot.eye.y + kHeadroom;
    p.nearPlane = shot.nearPlane;
    // The eye went up by kHeadroom, so twice that is needed to see kHeadroom deeper. A map at 1000
    // with far plane 1000 sees down to 0, its picture from 1300 down to -300.
    p.farPlane = shot.farPlane + 2.0f * kHeadroom;
    return p;
}

bool MapPicture::Serves(const MapShot& shot, uint64_t k) const {
    if (!valid || k != key || shot.pixelsHigh <= 0) return false;
    if (std::fabs(shot.MetresPerPixel() - metresPerPixel) > kScaleTolerance * metresPerPixel)
        return false;
    // The map's corners on the ground lie inside the picture, and what the map sees from top
    // to bottom, the picture does too.
    return Slack(shot) >= 0.0f && shot.eye.y <= eyeY &&
           shot.eye.y - shot.farPlane >= eyeY - farPlane;
}

// Takes the tightest of the four corners on both axes. An unturned map of half sizes 400 by 300 m,
// centred on a half side of 680 m, has 280 m left, and 80 m after moving 200 m along x.
float MapPicture::Slack(const MapShot& shot) const {
    float slack = INFINITY;
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            const Vector3 c =
                shot.eye + shot.right * (sx * shot.halfWidth) + shot.up * (sy * shot.halfHeight);
            slack = std::min(
                {slack, halfSide - std::fabs(c.x - centreX), halfSide - std::fabs(c.z - centreZ)});
        }
    }
    return slack;
}

Matrix4x4 MapPicture::ViewProjection(int strip) const {
    const Matrix4x4 cameraToWorld =
        Matrix4x4::TRS(Eye(), Quaternion::Euler(90.0f, 0.0f, 0.0f), Vector3::One());
    float bottom = -halfSide, top = halfSide;
    // Strips keep the full width and cut only the z span: with a half side of 680 m, strip 0 runs
    // from -680 to -510.
    if (strip >= 0) {
        const float rows = 2.0f * halfSide / static_cast<float>(kStrips);
        bottom = -halfSide + rows * static_cast<float>(strip);
        top = bottom + rows;
    }
    return Matrix4x4::Ortho(-halfSide, halfSide, bottom, top, nearPlane, farPlane) *
           Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Vector2 MapPicture::TexCoord(Vector3 world) const {
    return {(world.x - centreX) / (2.0f * halfSide) + 0.5f,
            (world.z - centreZ) / (2.0f * halfSide) + 0.5f};
}

MapCache::~MapCache() {
    if (!gl::DeleteBuffers) return;
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool MapCache::Init(std::string& error) {
    if (!program_.Build("map picture", shaders::kMapPictureVertex, shaders::kMapPictureFragment,
                        error))
        return false;
    uPicture_ = program_.Uniform("uPicture");
    MakeVertexArray(vao_, vbo_, sizeof(Vertex),
                    {{0, 2, GL_FLOAT, false, 0}, {1, 2, GL_FLOAT, false, 8}});
    return true;
}

uint64_t MapCache::Key(const Camera& camera, uint64_t statics, uint64_t light) {
    uint64_t h = Mix(kFnv1aOffset, &statics, sizeof statics);
    h = Mix(h, &light, sizeof light);
    const uint32_t mask = camera.CullingMask();
    h = Mix(h, &mask, sizeof mask);
    const Color bg = camera.BackgroundColor();
    const float rgba[4] = {bg.r, bg.g, bg.b, bg.a};
    h = Mix(h, rgba, sizeof rgba);
    const int modes[2] = {camera.DrawsFog() ? 1 : 0, QualitySettings::GetQualityLevel()};
    return Mix(h, modes, sizeof modes);
}

// Hashes exact bits, so light that drifts a little each frame gives a new key each frame, and no
// picture then lasts long enough to be laid.
uint64_t MapCache::LightKey(const SceneLighting& l) {
    uint64_t h = kFnv1aOffset;
    for (const Vector3& v :
         {l.toSun, l.sunColor, l.ambientSky, l.ambientGround, l.skyGround, l.fogColor}) {
        const float xyz[3] = {v.x, v.y, v.z};
        h = Mix(h, xyz, sizeof xyz);
    }
    const float fog[3] = {l.fogStart, l.fogEnd, l.fogDensity};
    h = Mix(h, fog, sizeof fog);
    const int flags[2] = {l.hasSun ? 1 : 0, l.fogMode};
    return Mix(h, flags, sizeof flags);
}

MapCache::Plan MapCache::PlanFrame(const Camera& camera, const MapShot& shot, uint64_t key) {
    // The camera is only compared by address. Two cameras taking turns on one cache would reset it
    // each frame and never finish settling.
    if (owner_ != &camera) {
        owner_ = &camera;
        picture_.valid = false;
        comingStarted_ = false;
        settling_ = MapPicture::kSettleFrames;
    }
    if (key != lastKey_) {
        lastKey_ = key;
        steadyFrames_ = 0;
    } else if (steadyFrames_ < MapPicture::kSteadyFrames) {
        ++steadyFrames_;
    }
    if (settling_ > 0) {
        --settling_;
        return {};
    }
    // A whole coming picture takes the place of the one in use once it serves the map.
    if (comingStarted_ && stripsDrawn_ == MapPicture::kStrips) {
        comingStarted_ = false;
        if (coming_.Serves(shot, key)) {
            // picture_ describes what target_ holds, so the two are swapped together. Begin can
            // then draw into the old texture again.
            std::swap(picture_, coming_);
            std::swap(target_, comingTarget_);
            ++drawings_;
        }
    }
    Plan plan;
    plan.lay = picture_.Serves(shot, key);
    // A coming picture drawn for other scenery, another scale or a place the map has left
    // is begun again for where the map is now.
    if (comingStarted_ && !coming_.Serves(shot, key)) comingStarted_ = false;
    const bool nearEdge =
        plan.lay && picture_.Slack(shot) < MapPicture::kBeginAhead * shot.halfHeight;
    // The picture in use stands for other scenery or light: the new state is waited out a
    // little (the map draws itself meanwhile), so a passing flash costs no picture.
    const bool changed = picture_.valid && key != picture_.key;
    // Only a changed key has to wait; a zoom, travel or a first picture starts at once.
    const bool steady = !changed || steadyFrames_ >= MapPicture::kSteadyFrames;
    if (!comingStarted_ && (!plan.lay || nearEdge) && steady) Begin(shot, key);
    // The same strip is planned again until StripDrawn counts it. After the last one, the swap
    // waits for the next PlanFrame.
    if (comingStarted_ && stripsDrawn_ < MapPicture::kStrips) plan.strip = stripsDrawn_;
    return plan;
}

void MapCache::Begin(const MapShot& shot, uint64_t key) {
    coming_ = MapPicture::For(shot, key);
    comingStarted_ = true;
    stripsDrawn_ = 0;
    // The side follows from the viewport's rows and shape, so a zoom alone needs no new texture
    // unless rounding tips it. The picture in use keeps its own texture meanwhile.
    if (!comingTarget_ || comingTarget_->Width() != coming_.side) {
        comingTarget_ = Texture::CreateRenderTexture(coming_.side, coming_.side);
        comingTarget_->SetFilter(FilterMode::Bilinear);
    }
}

void MapCache::StripDrawn() {
    if (comingStarted_ && stripsDrawn_ < MapPicture::kStrips) ++stripsDrawn_;
}

void MapCache::Lay(const MapShot& shot, GpuTextures& textures) {
    Vertex quad[4];
    int i = 0;
    // Bottom left, bottom right, top left, top right: the order a triangle strip needs. These are
    // the corners Slack measures, so a served shot stays within 0..1.
    for (const float sy : {-1.0f, 1.0f}) {
        for (const float sx : {-1.0f, 1.0f}) {
            const Vector3 at =
                shot.eye + shot.right * (sx * shot.halfWidth) + shot.up * (sy * shot.halfHeight);
            const Vector2 uv = picture_.TexCoord(at);
            quad[i++] = {sx, sy, uv.x, uv.y};
        }
    }
    gl::Disable(GL_BLEND);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    program_.Use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, textures.Get(target_));
    ShaderProgram::Set(uPicture_, 0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl::BindVertexArray(0);
    // Depth writes and testing come back for what is drawn on top; blending and culling stay off.
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
}

}  // namespace bv::client
