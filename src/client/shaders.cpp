/*
 * Holds the GLSL for meshes, the shadow map, particles, blobs, the map picture and the UI, and
 * puts together the sources that come in several forms. Some strings are complete and open with
 * their #version line; the mesh bodies, the particle fragment body and kUiFragment are not, and
 * need a version and their #defines in front. MeshVertex, MeshFragment and ParticleFragment add
 * these from their arguments, so one body serves many programs. Nothing here calls GL or keeps
 * state.
 */
#include "client/shaders.h"

#include <string>

namespace bv::client::shaders {

// The mesh program is built once per combination of surface, texture, shadow and fog that a
// frame needs: everything a combination does not use is left out by the preprocessor, since
// software GL runs both sides of every branch on every pixel. What is constant across a
// face of a low-poly model (the sun and sky light on it, where it lands in the shadow map)
// is worked out per vertex; per pixel stay the shadow lookup, the highlight, the exposure
// roll-off and the fog, which change across a face.
const char* const kMeshCommon = R"(
#define LIT (KIND == 0 || KIND == 2)
#define SPECULAR (GLOSSY || KIND == 2)
// The sky's picture changes slowly across the sky: it is looked up at the dome's vertices
// and blended between them, as a shaded colour costs software GL far less per pixel than a
// texture lookup. Everything else textured looks its picture up per pixel.
#define SKY_TEXTURE (TEXTURED && KIND == 3)
// The sky needs no height or depth: it is neither fogged nor darkened toward the ground.
#define HEIGHT_DEPTH (KIND != 3)
// Water lies flat, facing up: its light is the same all over a face (worked out per vertex),
// and per pixel only the sun's glint and the sky's reflection remain, by the direction to
// the eye. Its highlight is a power of two taken by squaring, not pow().
#define WATER (KIND == 2)
#define SPECULAR_FACE (SPECULAR && !WATER)
#define PIXEL_TEXTURE (TEXTURED && KIND != 3)
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // toward the sun
uniform vec3 uSunColor;      // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSkyColor;      // what water reflects
uniform float uGloss;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform vec3 uFogParams;     // start, end, density
uniform vec3 uFogColor;
)";

const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
uniform vec4 uColor;
uniform vec3 uCameraForward;
#if PIXEL_TEXTURE
out vec2 vUv;
#endif
#if SKY_TEXTURE
uniform sampler2D uTex;
// A mip level about as coarse as the dome's vertices are apart, so what lies between them
// is averaged, not skipped.
const float kSkyLod = 1.0;
#endif
// x: how much light a wall takes at this height (it darkens toward the ground), before it
// is held between its limits; y: the fog's measure of the depth along the view (linear fog:
// its share, before it is held between 0 and 1). Both change linearly across a face, so
// they interpolate exactly and only the clamps are left to each pixel.
#if HEIGHT_DEPTH
out vec2 vHeightDepth;
#endif
#if LIT && !SPECULAR
// The face's light with its colour folded in: the part that darkens toward the ground
// (alpha: the surface's), the part that does not, and the sun's when it can be shadowed.
out vec4 vShaded;
out vec3 vUnshaded;
#if SHADOW_TAPS > 0
out vec3 vSunlit;
#endif
#else
out vec4 vColor;
#endif
#if LIT && SPECULAR
out vec3 vWorld;
#endif
#if SPECULAR_FACE
out vec3 vAmbient;   // sky and ground light
out vec2 vLight;     // x: share of the sun's light, y: how much the face looks up
out vec3 vNormal;
#endif
#if SHADOW_TAPS > 0
out vec4 vShadow;    // xyz: place in the shadow map; w: 1 where the face looks at the sun
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 color = uColor * aColor;
    float depth = dot(world.xyz - uCameraPos, uCameraForward);
#if FOG_MODE == 1
    depth = (depth - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001);
#endif
#if HEIGHT_DEPTH
    vHeightDepth = vec2(0.62 + world.y * 0.06, depth);
#endif
#if TEXTURED && KIND == 2
    // Water is textured by where it lies, so every stretch of river and sea tiles alike
    // and one texture offset moves it all together.
    vUv = world.xz * uTexST.xy + uTexST.zw;
#elif PIXEL_TEXTURE
    vUv = aUv * uTexST.xy + uTexST.zw;
#endif
#if LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
    float ndl = dot(n, uSunDir);
    // A little wrap keeps the shaded sides of buildings from going flat.
    float sun = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    float up = max(n.y, 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#if WATER
    vWorld = world.xyz;
    vColor = vec4(color.rgb * (ambient + uSunColor * sun), color.a);
#elif SPECULAR
    vWorld = world.xyz;
    vColor = color;
    vAmbient = ambient;
    vLight = vec2(sun, up);
    vNormal = n;
#else
    // Looking up, a face takes none of the darkening toward the ground.
    vShaded = vec4(color.rgb * ambient * (1.0 - up), color.a);
#if SHADOW_TAPS > 0
    vUnshaded = color.rgb * ambient * up;
    vSunlit = color.rgb * uSunColor * sun;
#else
    vUnshaded = color.rgb * (ambient * up + uSunColor * sun);
#endif
#endif
#else
    vColor = color;
#endif
#if SKY_TEXTURE
    vColor *= textureLod(uTex, aUv * uTexST.xy + uTexST.zw, kSkyLod);
#endif
#if SHADOW_TAPS > 0
    vec4 p = uShadowMatrix * vec4(world.xyz + n * 0.15, 1.0);
    vShadow = vec4(p.xyz / p.w, ndl > 0.0 ? 1.0 : 0.0);
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragmentBody = R"(
#if PIXEL_TEXTURE
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if HEIGHT_DEPTH
in vec2 vHeightDepth;
#endif
#if LIT && !SPECULAR
in vec4 vShaded;
in vec3 vUnshaded;
#if SHADOW_TAPS > 0
in vec3 vSunlit;
#endif
#else
in vec4 vColor;
#endif
#if LIT && SPECULAR
in vec3 vWorld;
#endif
#if SPECULAR_FACE
in vec3 vAmbient;
in vec2 vLight;
in vec3 vNormal;
#endif
#if SHADOW_TAPS > 0
in vec4 vShadow;
#endif
out vec4 fragColor;

float FogFactor(float d) {
#if FOG_MODE == 1
    return clamp(d, 0.0, 1.0);  // already the share of the way from start to end
#elif FOG_MODE == 2
    return 1.0 - exp(-uFogParams.z * d);
#elif FOG_MODE == 3
    float k = uFogParams.z * d;
    return 1.0 - exp(-k * k);
#else
    return 0.0;
#endif
}

vec3 Exposure(vec3 c) {
    vec3 knee = vec3(0.6);
    vec3 over = max(c - knee, 0.0);
    return min(c, knee) + over / (1.0 + over * 1.6);
}

#if SHADOW_TAPS > 0
float Shadow() {
    vec3 s = vShadow.xyz;
    float z = s.z - 0.0015;
    // Each tap compares four texels and blends them (linear filtering of a depth compare).
#if SHADOW_TAPS >= 4
    float h = 0.5 * uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, vec3(s.xy + vec2(-h, -h), z)) +
                        texture(uShadowMap, vec3(s.xy + vec2(h, -h), z)) +
                        texture(uShadowMap, vec3(s.xy + vec2(-h, h), z)) +
                        texture(uShadowMap, vec3(s.xy + vec2(h, h), z)));
#else
    float lit = texture(uShadowMap, vec3(s.xy, z));
#endif
    // Fade out toward the edge of the shadowed area instead of ending in a line; outside
    // it, beyond its far side and on faces turned from the sun nothing is shadowed.
    vec2 edge = min(s.xy, 1.0 - s.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) * step(s.z, 1.0) * vShadow.w;
    return mix(1.0, lit, fade);
}
#endif

void main() {
#if PIXEL_TEXTURE
    vec4 tex = texture(uTex, vUv);
#else
    vec4 tex = vec4(1.0);
#endif
#if !LIT
    vec4 base = vColor * tex;
    fragColor = base;
#if KIND == 1 && FOG_MODE != 0
    fragColor.rgb = mix(base.rgb, uFogColor, FogFactor(vHeightDepth.y));
#endif
#else
#if SHADOW_TAPS > 0
    float shadow = Shadow();
#else
    float shadow = 1.0;
#endif
#if WATER
    vec4 base = vColor * tex;
    vec3 color = base.rgb;
    float alpha = base.a;
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(uSunDir + v);
    // The glint: (n.h)^256 with the face looking straight up.
    float s = max(h.y, 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s; s *= s; s *= s; s *= s;
    color += uSunColor * (s * (0.25 + uGloss) * shadow);
    float rim = 1.0 - max(v.y, 0.0);
    float fresnel = rim * rim * rim;
    color = mix(color, uSkyColor, 0.15 + 0.6 * fresnel);
    alpha = mix(alpha, 1.0, fresnel * 0.7);
#elif SPECULAR
    // Walls darken toward the ground: a cheap stand-in for ambient occlusion.
    float occlusion = clamp(vHeightDepth.x, 0.62, 1.0);
    vec4 base = vColor * tex;
    occlusion = mix(occlusion, 1.0, vLight.y);
    vec3 color = base.rgb * (vAmbient * occlusion + uSunColor * (vLight.x * shadow));
    float alpha = base.a;
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(uSunDir + v);
    float power = mix(16.0, 256.0, uGloss);
    float glint = pow(max(dot(n, h), 0.0), power) * (0.25 + uGloss) * shadow;
    color += uSunColor * glint;
#else
    float occlusion = clamp(vHeightDepth.x, 0.62, 1.0);
    vec3 color = vShaded.rgb * occlusion + vUnshaded;
#if SHADOW_TAPS > 0
    color += vSunlit * shadow;
#endif
    color *= tex.rgb;
    float alpha = vShaded.a * tex.a;
#endif
    // Roll off the highlights so sunlit pale walls keep their colour instead of clipping.
    color = Exposure(color);
#if FOG_MODE != 0
    color = mix(color, uFogColor, FogFactor(vHeightDepth.y));
#endif
    fragColor = vec4(color, alpha);
#endif
}
)";

namespace {

// The #version line has to come first in GLSL, and the five defines must precede the shared part
// and the body, whose #if lines test them.
std::string MeshSource(const MeshVariant& v, const char* body) {
    std::string s = "#version 330 core\n";
    // Kinds 0 and 2 are lit, 2 being water; 1 is unlit but takes fog; 3 is the sky, unlit and
    // without fog.
    s += "#define KIND " + std::to_string(v.kind) + "\n";
    s += "#define TEXTURED " + std::to_string(v.textured ? 1 : 0) + "\n";
    s += "#define GLOSSY " + std::to_string(v.glossy ? 1 : 0) + "\n";
    // 0 removes the shadow code, 1 to 3 give a single lookup, and 4 or more give four lookups half
    // a texel off centre.
    s += "#define SHADOW_TAPS " + std::to_string(v.shadowTaps) + "\n";
    // 0 is no fog, 1 linear, 2 exponential, 3 exponential squared. With density 0.01 at depth 50,
    // mode 2 gives a share of about 0.39 and mode 3 about 0.22; at depth 100 both give 0.63.
    s += "#define FOG_MODE " + std::to_string(v.fogMode) + "\n";
    s += kMeshCommon;
    s += body;
    return s;
}

}  // namespace

// Both stages of a program must come from equal variants, as the values passed between them depend
// on it.
std::string MeshVertex(const MeshVariant& v) { return MeshSource(v, kMeshVertexBody); }
std::string MeshFragment(const MeshVariant& v) { return MeshSource(v, kMeshFragmentBody); }

// Reads only the position, at the same location 0 as the mesh program. uLightMvp has to include
// the model's own transform, since no other matrix is applied.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPosition, 1.0); }
)";

// Writes no colour: the depth that rasterising stores by itself is all this pass yields.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// There is no model matrix, so corners must arrive already placed in world space. Locations 1 and
// 2 are UV and colour here, whereas in the mesh program they are normal and UV, so the two need
// different vertex layouts.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A particle's colour comes with its fog and its material already folded in (worked out per
// particle on the processor: a square of a few pixels has one fog), so a pixel only takes
// the particle's shape: a picture, or the soft round dot worked out in place, which costs
// software GL less than looking it up.
const char* const kParticleFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
#if !DOT
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#if DOT
    vec2 q = vUv * 2.0 - 1.0;
    float a = clamp(1.0 - dot(q, q), 0.0, 1.0);
    vec4 c = vec4(vColor.rgb, vColor.a * a * a);
#else
    vec4 c = vColor * texture(uTex, vUv);
#endif
#if ADDITIVE
    c.rgb *= c.a;
#endif
    fragColor = c;
}
)";

// The dot's alpha is (1 - r*r) squared: 1 at the centre, about 0.56 halfway out, 0 at the rim and
// in the square's corners. With dot set there is no uTex, so its location is -1, which GL ignores
// when set. With additive set the colour leaves already multiplied by its alpha; a blend that
// scales by source alpha again would fade it twice.
std::string ParticleFragment(bool dot, bool additive) {
    return std::string("#version 330 core\n#define DOT ") + (dot ? "1" : "0") +
           "\n#define ADDITIVE " + (additive ? "1" : "0") + "\n" + kParticleFragmentBody;
}

// aOval is the corner's place in the oval's own space, where length 1 is the rim; interpolated, it
// gives each pixel its distance from the middle.
const char* const kBlobVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aOval;
layout(location = 2) in float aDarkness;
uniform mat4 uViewProj;
out vec2 vOval;
out float vDarkness;
void main() {
    vOval = aOval;
    vDarkness = aDarkness;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The fade runs on the squared radius: full darkness out to about 0.32 of the way to the rim, half
// at about 0.74, none from the rim on. A darkness of 0.6 is thus 0.3 at 0.74.
const char* const kBlobFragment = R"(#version 330 core
in vec2 vOval;
in float vDarkness;
uniform vec3 uTint;
out vec4 fragColor;
void main() {
    // Dark in the middle, soft all the way to the rim.
    float r2 = dot(vOval, vOval);
    float a = 1.0 - smoothstep(0.1, 1.0, r2);
    fragColor = vec4(uTint, vDarkness * a);
}
)";

// Positions are taken as clip space, -1 to 1 across the target, so no matrix or screen size is
// needed.
const char* const kMapPictureVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// The picture's alpha is passed on too, so it matters if blending is on.
const char* const kMapPictureFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    fragColor = texture(uPicture, vUv);
}
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aEdge;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vEdge = aEdge;
    vec2 p = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

// Built three ways: MODE 0 plain colour, 1 a picture, 2 glyphs from the distance-field atlas.
// A plain colour's coverage falls from 1 to 0 as its pixel's distance from the point vUv is
// measured from (in pixels) passes vEdge: a round corner is one quad, its rim smoothed over
// a pixel, where a fan of slivers cost software GL far more; plain fills give 0 and 1.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vEdge;         // MODE 2: the glyph's edge level; MODE 0: a round corner's radius
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
#if MODE == 2
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.004);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(vEdge - w, vEdge + w, d));
#elif MODE == 1
    fragColor = vColor * texture(uTex, vUv);
#else
    fragColor = vec4(vColor.rgb, vColor.a * clamp(vEdge - length(vUv), 0.0, 1.0));
#endif
}
)";

}  // namespace bv::client::shaders
