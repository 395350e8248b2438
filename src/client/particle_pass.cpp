/*
 * Draws particle systems as camera-facing quads, farthest system first, with one draw call for
 * each system that has particles. Init must succeed before Draw, as it builds the four programs
 * and the vertex array. Draw works out the corners on the CPU in world space and uploads them to
 * one vertex buffer, refilled for each system, while EnsureIndices keeps an index buffer that only
 * grows. Depth writes are turned back on and blending off at the end, but face culling stays off.
 */
#include "client/particle_pass.h"

#include <algorithm>
#include <cmath>

#include "client/shaders.h"
#include "client/vertex_array.h"
#include "platform/core/game_object.h"

namespace bv::client {
namespace {

// Rounds to nearest after clamping: 0.5 gives 128, and a value above 1 gives 255 instead of
// wrapping.
uint8_t Byte(float v) { return static_cast<uint8_t>(mathf::Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

ParticlePass::~ParticlePass() {
    // A null entry point means the GL functions are not loaded, so there is nothing to call.
    if (!gl::DeleteBuffers) return;
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool ParticlePass::Init(std::string& error) {
    for (int dot = 0; dot < 2; ++dot) {
        for (int additive = 0; additive < 2; ++additive) {
            // Index 0 is picture blended, 1 picture additive, 2 dot blended and 3 dot additive;
            // Draw picks by the same sum.
            Variant& v = variants_[dot * 2 + additive];
            const std::string fragment = shaders::ParticleFragment(dot == 1, additive == 1);
            if (!v.program.Build("particles", shaders::kParticleVertex, fragment.c_str(), error))
                return false;
            v.viewProj = v.program.Uniform("uViewProj");
            v.tex = v.program.Uniform("uTex");
        }
    }
    // Offsets and sizes must match Vertex: 12 bytes of position, 8 of texture coordinates, 4 of
    // colour scaled to 0..1.
    MakeVertexArray(vao_, vbo_, sizeof(Vertex),
                    {{0, 3, GL_FLOAT, false, 0},
                     {1, 2, GL_FLOAT, false, 12},
                     {2, 4, GL_UNSIGNED_BYTE, true, 20}});
    gl::GenBuffers(1, &ibo_);
    // The index buffer binding is stored in the vertex array, so it is made while that array is
    // bound.
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::BindVertexArray(0);
    return true;
}

void ParticlePass::EnsureIndices(size_t quads) {
    if (quads <= indexQuads_) return;
    // At least doubling keeps rebuilds rare: with 100 quads held and 120 asked for, room is made
    // for 200.
    size_t n = std::max<size_t>(quads, indexQuads_ * 2);
    std::vector<uint32_t> idx(n * 6);
    for (size_t q = 0; q < n; ++q) {
        const auto b = static_cast<uint32_t>(q * 4);
        // Quad 1 gets 4, 5, 6 and 4, 6, 7: two triangles sharing a diagonal, relying on the corner
        // order Draw writes.
        uint32_t* i = &idx[q * 6];
        i[0] = b;
        i[1] = b + 1;
        i[2] = b + 2;
        i[3] = b;
        i[4] = b + 2;
        i[5] = b + 3;
    }
    // Binding the array selects its index buffer for the upload; it is left bound, as Draw needs.
    gl::BindVertexArray(vao_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                   idx.data(), GL_STATIC_DRAW);
    indexQuads_ = n;
}

void ParticlePass::Draw(std::vector<ParticleSystem*>& systems, const CameraView& view,
                        Vector3 right, Vector3 up, const SceneLighting& l, GpuTextures& textures) {
    drawn_ = 0;
    drawCalls_ = 0;
    if (systems.empty()) return;
    auto distance = [&](const ParticleSystem* ps) {
        return (ps->GetGameObject()->GetTransform().Position() - view.position).SqrMagnitude();
    };
    // This reorders the caller's vector. Distance is taken to each system's object, not to its
    // particles, which are drawn in the order they are held.
    std::sort(systems.begin(), systems.end(),
              [&](const ParticleSystem* a, const ParticleSystem* b) {
                  return distance(a) > distance(b);
              });

    gl::Enable(GL_BLEND);
    gl::DepthMask(GL_FALSE);
    // Streaks need this: their across and along sides wind the other way from right and up.
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const Variant* bound = nullptr;

    for (ParticleSystem* ps : systems) {
        const auto& particles = ps->Particles();
        if (particles.empty()) continue;
        const bool local = ps->Settings().simulationSpace == SimulationSpace::Local;
        const Matrix4x4 toWorld =
            local ? LocalToWorldMatrix(ps->GetGameObject()->GetTransform()) : Matrix4x4::Identity();
        const Material* m = ps->GetMaterial().get();
        const bool additive = m && m->Additive();
        const bool picture = m && m->MainTexture();
        const Color tint = m ? m->GetColor() : Color::White();
        vertices_.clear();
        vertices_.reserve(particles.size() * 4);
        const float stretch = ps->Settings().velocityStretch;
        for (const Particle& p : particles) {
            const Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            const float half = ps->SizeOf(p) * 0.5f;
            Color col = ps->ColorOf(p);
            col = {col.r * tint.r, col.g * tint.g, col.b * tint.b, col.a * tint.a};
            // The fog at the particle: added light fades out in it, blended colour turns to it.
            const float fog = l.FogAt((c - view.position).Magnitude());
            // With fog 0.25, added red 0.8 falls to 0.6, while blended red 0.8 with fog red 0.4
            // becomes 0.7.
            if (additive) {
                col.r *= 1.0f - fog;
                col.g *= 1.0f - fog;
                col.b *= 1.0f - fog;
            } else {
                col.r += (l.fogColor.x - col.r) * fog;
                col.g += (l.fogColor.y - col.g) * fog;
                col.b += (l.fogColor.z - col.b) * fog;
            }
            const uint8_t r = Byte(col.r), g = Byte(col.g), b = Byte(col.b), a = Byte(col.a);
            Vector3 dx = right * half, dy = up * half;
            if (stretch > 0.0f) {
                // A streak along the motion as the camera sees it: long that way, thin across.
                const Vector3 v = local ? toWorld.MultiplyVector(p.velocity) : p.velocity;
                const float sx = Vector3::Dot(v, right), sy = Vector3::Dot(v, up);
                const float seen = std::sqrt(sx * sx + sy * sy);
                // Motion straight at the camera has no direction on screen; the plain quad is kept
                // and nothing is divided by zero.
                if (seen > 1e-3f) {
                    const Vector3 along = (right * sx + up * sy) * (1.0f / seen);
                    const Vector3 across = (right * -sy + up * sx) * (1.0f / seen);
                    // With seen speed 5, half 0.1 and stretch 0.2, dy is 0.1 + 5 * 0.2 * 0.5 = 0.6
                    // long and dx stays 0.1.
                    dy = along * (half + seen * stretch * 0.5f);
                    dx = across * half;
                }
            }
            const Vector3 corners[4] = {c - dx - dy, c + dx - dy, c + dx + dy, c - dx + dy};
            const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                vertices_.push_back(
                    {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], r, g, b, a});
            }
        }
        Variant& v = variants_[(picture ? 0 : 2) + (additive ? 1 : 0)];
        if (&v != bound) {
            bound = &v;
            v.program.Use();
            ShaderProgram::Set(v.viewProj, view.viewProjection);
            ShaderProgram::Set(v.tex, 0);
        }
        if (picture) gl::BindTexture(GL_TEXTURE_2D, textures.Get(m->MainTexture()));
        if (additive) {
            gl::BlendFunc(GL_ONE, GL_ONE);
        } else {
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                  GL_ONE_MINUS_SRC_ALPHA);
        }
        EnsureIndices(particles.size());
        // Orphan the buffer each system so the driver need not wait on the last draw.
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                       vertices_.data(), GL_STREAM_DRAW);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(particles.size() * 6), GL_UNSIGNED_INT,
                         nullptr);
        drawn_ += static_cast<int>(particles.size());
        ++drawCalls_;
    }
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
}

}  // namespace bv::client
