#pragma once
// A map camera's picture of the static scenery (MeshRenderer::IsStatic: the city, the
// ground, the sea), kept from frame to frame. It is drawn north up over a square about twice
// as wide as the map each way, at twice the map's pixels, so the map can turn and travel
// over it for a good while; each frame the map lays down the part under it and draws only
// what moves (aircraft, rings, markers, smoke) on top.
//
// A picture is drawn a strip a frame, so no frame pays for all of it: the next one is begun
// when the map nears the edge of the one in use, and takes its place once whole. Until a
// picture that serves the map is whole (the first frames of a scene, a zoom, a static
// renderer that came, went, moved or changed, a change of the light, the quality level or
// the map's own mask or background) the map draws everything itself as it is, so every
// change shows in the frame it is made.

#include <cstdint>
#include <memory>
#include <string>

#include "client/gpu_textures.h"
#include "client/scene_lighting.h"
#include "client/shader_program.h"
#include "platform/math/math.h"
#include "platform/math/matrix.h"
#include "platform/render/texture.h"

namespace bv {
class Camera;
}

namespace bv::client {

/// What a map camera shows this frame.
struct MapShot {
    Vector3 eye;
    /// Its picture's axes, unit, level with the ground (a map looks straight down).
    Vector3 right, up;
    /// Half its picture's width and height, metres.
    float halfWidth = 0.0f, halfHeight = 0.0f;
    /// Rows of its viewport.
    int pixelsHigh = 0;
    float nearPlane = 0.3f, farPlane = 1000.0f;

    float MetresPerPixel() const { return 2.0f * halfHeight / static_cast<float>(pixelsHigh); }
};

/// Where a kept picture lies and what it was drawn from.
struct MapPicture {
    /// Beyond the half diagonal the map's middle can travel this many of its half heights
    /// from the picture's middle before the picture is drawn again.
    static constexpr float kTravel = 0.6f;
    /// The picture is taken from this high above the map's camera, and sees as much deeper:
    /// the map may climb and sink this far over it.
    static constexpr float kHeadroom = 300.0f;
    /// Texels of the picture across a pixel of the map: laid down turned, two texels a pixel
    /// stay as sharp as the map drawn directly, where one would blur it.
    static constexpr float kTexelsPerPixel = 2.0f;
    static constexpr int kSmallestSide = 16;
    static constexpr int kLargestSide = 2048;

    bool valid = false;
    float centreX = 0.0f, centreZ = 0.0f;
    float halfSide = 0.0f;        // metres
    int side = 0;                 // texels
    float metresPerPixel = 0.0f;  // of the map it was drawn for
    float eyeY = 0.0f, nearPlane = 0.3f, farPlane = 0.0f;
    /// Digest of what it shows and how (see MapCache::Key).
    uint64_t key = 0;

    /// Strips a picture is drawn in, one a frame.
    static constexpr int kStrips = 8;
    /// A new map draws itself this many frames before its first picture is begun: the first
    /// frames of a scene have their own meshes to upload and copies to make.
    static constexpr int kSettleFrames = 30;
    /// After the scenery or the light changed under a picture in use, a picture of the new
    /// state is begun once it has held this many frames: a lightning flash passes first.
    static constexpr int kSteadyFrames = 12;
    /// The next picture is begun when the map comes this many of its half heights from the
    /// edge of the one in use.
    static constexpr float kBeginAhead = 0.3f;

    /// The picture that serves `shot` longest: centred under it.
    static MapPicture For(const MapShot& shot, uint64_t key);
    /// Whether this picture holds all of `shot`, at its scale, drawn from the same things.
    bool Serves(const MapShot& shot, uint64_t key) const;
    /// How far the nearest of the map's corners lies inside this picture's edge, metres
    /// (negative: outside).
    float Slack(const MapShot& shot) const;
    /// Projection * view of the picture, x to the right and +z up, looking straight down;
    /// of its strip `strip` of kStrips (from the south) when given.
    Matrix4x4 ViewProjection(int strip = -1) const;
    /// Rows of the picture in each strip.
    int StripRows() const { return side / kStrips; }
    /// A world point's place on the picture, 0..1 each way.
    Vector2 TexCoord(Vector3 world) const;
    Vector3 Eye() const { return {centreX, eyeY, centreZ}; }
    float TexelSize() const { return 2.0f * halfSide / static_cast<float>(side); }
};

class MapCache {
public:
    MapCache() = default;
    ~MapCache();
    MapCache(const MapCache&) = delete;
    MapCache& operator=(const MapCache&) = delete;

    bool Init(std::string& error);
    /// Digest of what a picture for `camera` is drawn from, given the static renderers'
    /// digest (Renderables::Digest) and the light's.
    static uint64_t Key(const Camera& camera, uint64_t statics, uint64_t light);
    /// Digest of the light a picture is drawn in.
    static uint64_t LightKey(const SceneLighting& lighting);
    /// What the map does this frame: lay the picture in use, or draw everything itself;
    /// and which strip of the coming picture to draw first, if any (see StripDrawn).
    struct Plan {
        bool lay = false;
        int strip = -1;
    };
    /// Plans the frame of `camera` showing `shot` of scenery with digest `key`.
    Plan PlanFrame(const Camera& camera, const MapShot& shot, uint64_t key);
    /// The picture being drawn, and what it is drawn into.
    const MapPicture& Coming() const { return coming_; }
    const std::shared_ptr<Texture>& ComingTarget() const { return comingTarget_; }
    /// The planned strip is drawn.
    void StripDrawn();
    /// The picture in use.
    const MapPicture& Picture() const { return picture_; }
    /// Lays the part of the picture in use `shot` sees over the whole of the bound
    /// viewport, exactly as it was drawn (no blending, no depth).
    void Lay(const MapShot& shot, GpuTextures& textures);
    /// Whole pictures drawn so far.
    int Drawings() const { return drawings_; }

private:
    struct Vertex {
        float x, y;
        float u, v;
    };
    ShaderProgram program_;
    GLint uPicture_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    void Begin(const MapShot& shot, uint64_t key);

    MapPicture picture_, coming_;
    std::shared_ptr<Texture> target_, comingTarget_;
    /// Strips of the coming picture drawn; it is whole at kStrips.
    int stripsDrawn_ = 0;
    bool comingStarted_ = false;
    const Camera* owner_ = nullptr;
    int settling_ = 0;
    /// The key of the last frame, and frames it has held.
    uint64_t lastKey_ = 0;
    int steadyFrames_ = 0;
    int drawings_ = 0;
};

}  // namespace bv::client
