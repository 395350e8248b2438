#include "client/shaders.h"

namespace bv::client::shaders {

// Fog shared by everything drawn in the world.
#define BV_FOG_GLSL                                                                         \
    "uniform int uFogMode;   // 0 off, 1 linear, 2 exponential, 3 exponential squared\n"   \
    "uniform vec3 uFogParams; // start, end, density\n"                                     \
    "uniform vec3 uFogColor;\n"                                                             \
    "float FogFactor(float d) {\n"                                                          \
    "    if (uFogMode == 1) return clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 0.001), 0.0, 1.0);\n" \
    "    if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * d);\n"                          \
    "    if (uFogMode == 3) { float k = uFogParams.z * d; return 1.0 - exp(-k * k); }\n"    \
    "    return 0.0;\n"                                                                     \
    "}\n"

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = "#version 330 core\n" BV_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uKind;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;        // toward the sun
uniform vec3 uSunColor;      // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSkyColor;      // what water reflects
uniform float uGloss;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
out vec4 fragColor;


vec3 Exposure(vec3 c) {
    vec3 knee = vec3(0.6);
    vec3 over = max(c - knee, 0.0);
    return min(c, knee) + over / (1.0 + over * 1.6);
}

float Shadow(vec3 n) {
    if (uShadowOn == 0) return 1.0;
    vec4 p = uShadowMatrix * vec4(vWorld + n * 0.15, 1.0);
    vec3 s = p.xyz / p.w;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    float bias = 0.0015;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(s.xy + vec2(x, y) * uShadowTexel, s.z - bias));
    float lit = sum / 9.0;
    // Fade out toward the edge of the shadowed area instead of ending in a line.
    vec2 edge = min(s.xy, 1.0 - s.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
}

void main() {
    vec4 base = uColor * vColor * texture(uTex, vUv);
    if (uKind == 1 || uKind == 3) {
        fragColor = base;
        if (uKind == 1) fragColor.rgb = mix(base.rgb, uFogColor, FogFactor(length(vWorld - uCameraPos)));
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPos - vWorld);
    float ndl = dot(n, uSunDir);
    // A little wrap keeps the shaded sides of buildings from going flat.
    float diffuse = clamp((ndl + 0.15) / 1.15, 0.0, 1.0);
    float shadow = ndl > 0.0 ? Shadow(n) : 1.0;
    vec3 hemi = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // Walls darken toward the ground: a cheap stand-in for ambient occlusion.
    float occlusion = mix(clamp(0.62 + vWorld.y * 0.06, 0.62, 1.0), 1.0, max(n.y, 0.0));
    vec3 color = base.rgb * (hemi * occlusion + uSunColor * diffuse * shadow);
    float alpha = base.a;
    if (uGloss > 0.0 || uKind == 2) {
        vec3 h = normalize(uSunDir + v);
        float power = mix(16.0, 256.0, uGloss);
        float spec = pow(max(dot(n, h), 0.0), power) * (0.25 + uGloss) * shadow;
        color += uSunColor * spec;
    }
    if (uKind == 2) {
        float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        color = mix(color, uSkyColor, 0.15 + 0.6 * fresnel);
        alpha = mix(alpha, 1.0, fresnel * 0.7);
    }
    // Roll off the highlights so sunlit pale walls keep their colour instead of clipping.
    color = Exposure(color);
    color = mix(color, uFogColor, FogFactor(length(vWorld - uCameraPos)));
    fragColor = vec4(color, alpha);
}
)";

const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPosition, 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFogOn;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float t = dir.y;
    vec3 horizon = uFogOn == 1 ? mix(uHorizon, uFogColor, 0.6) : uHorizon;
    vec3 color;
    if (t >= 0.0) {
        color = mix(horizon, uZenith, smoothstep(0.0, 1.0, pow(t, 0.6)));
    } else {
        // Past the edge of the world the fogged ground goes on into the haze.
        vec3 below = uFogOn == 1 ? uFogColor : uGround;
        color = mix(horizon, below, clamp(-t * 8.0, 0.0, 1.0));
    }
    float s = max(dot(dir, uSunDir), 0.0);
    color += uSunColor * (pow(s, 8.0) * 0.12 + pow(s, 90.0) * 0.35);
    color = mix(color, vec3(1.0, 0.98, 0.9), smoothstep(0.9994, 0.9998, s));
    fragColor = vec4(color, 1.0);
}
)";

const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = "#version 330 core\n" BV_FOG_GLSL R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor * texture(uTex, vUv);
    float f = FogFactor(length(vWorld - uCameraPos));
    if (uAdditive == 1) c.rgb *= c.a * (1.0 - f);
    else c.rgb = mix(c.rgb, uFogColor, f);
    fragColor = c;
}
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 p = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;      // 0 a picture, 1 glyphs from the distance-field atlas
uniform float uEdge;    // distance-field level drawn as the glyph's edge
out vec4 fragColor;
void main() {
    if (uMode == 1) {
        float d = texture(uTex, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.004);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(uEdge - w, uEdge + w, d));
        return;
    }
    fragColor = vColor * texture(uTex, vUv);
}
)";

#undef BV_FOG_GLSL

}  // namespace bv::client::shaders
