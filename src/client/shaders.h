#pragma once
// GLSL 3.30 sources of the client's programs.

#include <string>

namespace bv::client::shaders {

/// Values of KIND in the mesh program.
enum MeshKind : int { kKindLit = 0, kKindUnlit = 1, kKindWater = 2, kKindSky = 3 };

/// What one build of the mesh program draws.
struct MeshVariant {
    int kind = kKindLit;
    bool textured = false;
    /// Adds the sun's highlight (lit surfaces with a glossiness; water always has it).
    bool glossy = false;
    /// Shadow-map lookups per pixel: 0 none, 1 or 4.
    int shadowTaps = 0;
    /// 0 off, 1 linear, 2 exponential, 3 exponential squared.
    int fogMode = 0;

    /// A small number naming the variant, unique per combination.
    int Key() const {
        return kind | (textured ? 4 : 0) | (glossy ? 8 : 0) | (shadowTaps << 4) | (fogMode << 7);
    }
    friend bool operator==(const MeshVariant&, const MeshVariant&) = default;
};

/// Meshes: lit, unlit, water and sky surfaces. Water takes its texture coordinates from
/// its world position (x, z) times the material's texture scale, plus its offset.
std::string MeshVertex(const MeshVariant& variant);
std::string MeshFragment(const MeshVariant& variant);
/// Depth-only pass of shadow casters, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Camera-facing particle squares, built on the CPU: the soft dot (`dot`) or a picture,
/// blended or added.
extern const char* const kParticleVertex;
std::string ParticleFragment(bool dot, bool additive);
/// Soft ovals on the ground under moving objects.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
/// A map's kept picture, laid over the whole viewport as it was drawn.
extern const char* const kMapPictureVertex;
extern const char* const kMapPictureFragment;
/// Screen-space quads of the UI and overlays, in pixels; text samples a one-channel atlas.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace bv::client::shaders
