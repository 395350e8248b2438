#pragma once
// GLSL 3.30 sources of the client's programs.

namespace bv::client::shaders {

/// Meshes: lit, unlit, water and sky surfaces in one program, chosen by uKind.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth-only pass of shadow casters, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The gradient sky behind cameras that clear to the sky (a full-screen triangle).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Camera-facing particle squares, built on the CPU.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// Screen-space quads of the UI and overlays, in pixels; text samples a one-channel atlas.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Values of uKind in the mesh program.
enum MeshKind : int { kKindLit = 0, kKindUnlit = 1, kKindWater = 2, kKindSky = 3 };

}  // namespace bv::client::shaders
