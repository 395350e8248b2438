#include "client/mesh_pass.h"

#include <algorithm>

#include "client/shaders.h"
#include "platform/game_object.h"

namespace bv::client {
namespace {

int KindOf(ShaderKind s) {
    switch (s) {
        case ShaderKind::Unlit:
        case ShaderKind::Particle:
            return shaders::kKindUnlit;
        case ShaderKind::Water:
            return shaders::kKindWater;
        case ShaderKind::Sky:
            return shaders::kKindSky;
        case ShaderKind::Lit:
        case ShaderKind::Transparent:
            break;
    }
    return shaders::kKindLit;
}

std::shared_ptr<Texture> TextureOf(const Material& m) {
    // The sky component hands its picture over by property name.
    static constexpr const char* kSkyProperty = "_Texture01";
    if (m.Shader() == ShaderKind::Sky && m.HasTexture(kSkyProperty)) return m.GetTexture(kSkyProperty);
    return m.MainTexture();
}

/// What a renderer without a material is drawn with: plain lit white.
const Material& DefaultMaterial() {
    static const Material m(ShaderKind::Lit, Color::Rgb8(220, 220, 220));
    return m;
}

void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 n = model.Inverse().Transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

}  // namespace

bool MeshPass::Init(std::string& error) {
    if (!program_.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    const ShaderProgram& p = program_;
    u_ = {p.Uniform("uModel"),        p.Uniform("uViewProj"),    p.Uniform("uNormalMatrix"),
          p.Uniform("uTexST"),        p.Uniform("uKind"),        p.Uniform("uColor"),
          p.Uniform("uTex"),          p.Uniform("uCameraPos"),   p.Uniform("uSunDir"),
          p.Uniform("uSunColor"),     p.Uniform("uAmbientSky"),  p.Uniform("uAmbientGround"),
          p.Uniform("uSkyColor"),     p.Uniform("uGloss"),       p.Uniform("uFogMode"),
          p.Uniform("uFogParams"),    p.Uniform("uFogColor"),    p.Uniform("uShadowOn"),
          p.Uniform("uShadowMap"),    p.Uniform("uShadowMatrix"), p.Uniform("uShadowTexel")};
    return true;
}

void MeshPass::Collect(const std::vector<VisibleRenderer>& visible, GpuMeshes& meshes) {
    opaque_.clear();
    transparent_.clear();
    for (const VisibleRenderer& v : visible) {
        const MeshRenderer& r = *v.renderer;
        const std::shared_ptr<Mesh>& mesh = r.GetMesh();
        if (mesh->Indices().empty()) continue;
        const GpuMesh& gpu = meshes.Get(mesh);
        const auto& runs = mesh->SubMeshes();
        const auto indexTotal = static_cast<uint32_t>(mesh->Indices().size());
        for (size_t i = 0; i < runs.size(); ++i) {
            const Material* m = r.MaterialFor(i);
            if (!m) m = &DefaultMaterial();
            // A default run (count 0) covers every index.
            uint32_t start = runs[i].indexStart;
            uint32_t count = runs[i].indexCount == 0 && runs.size() == 1 ? indexTotal : runs[i].indexCount;
            if (count == 0 || start >= indexTotal) continue;
            count = std::min(count, indexTotal - start);
            Item item{m, &gpu, &v.localToWorld, start, count, v.sqrDistance};
            (m->IsTransparent() ? transparent_ : opaque_).push_back(item);
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue())
            return a.material->RenderQueue() < b.material->RenderQueue();
        if (a.material != b.material) return a.material < b.material;
        return a.sqrDistance < b.sqrDistance;
    });
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue())
            return a.material->RenderQueue() < b.material->RenderQueue();
        return a.sqrDistance > b.sqrDistance;
    });
}

void MeshPass::Draw(const std::vector<VisibleRenderer>& visible, const CameraView& view,
                    const SceneLighting& l, const ShadowInput& shadow, GpuMeshes& meshes,
                    GpuTextures& textures) {
    drawCalls_ = 0;
    Collect(visible, meshes);
    if (opaque_.empty() && transparent_.empty()) return;
    program_.Use();
    ShaderProgram::Set(u_.viewProj, view.viewProjection);
    ShaderProgram::Set(u_.cameraPos, view.position);
    ShaderProgram::Set(u_.sunDir, l.toSun);
    ShaderProgram::Set(u_.sunColor, l.sunColor);
    ShaderProgram::Set(u_.ambientSky, l.ambientSky);
    ShaderProgram::Set(u_.ambientGround, l.ambientGround);
    ShaderProgram::Set(u_.skyColor, (l.skyZenith + l.skyHorizon) * 0.5f);
    ShaderProgram::Set(u_.fogMode, l.fogMode);
    ShaderProgram::Set(u_.fogParams, Vector3{l.fogStart, l.fogEnd, l.fogDensity});
    ShaderProgram::Set(u_.fogColor, l.fogColor);
    ShaderProgram::Set(u_.tex, 0);
    ShaderProgram::Set(u_.shadowMap, 1);
    ShaderProgram::Set(u_.shadowOn, shadow.on ? 1 : 0);
    if (shadow.on) {
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, shadow.texture);
        gl::ActiveTexture(GL_TEXTURE0);
        ShaderProgram::Set(u_.shadowMatrix, shadow.worldToShadow);
        ShaderProgram::Set(u_.shadowTexel, shadow.texel);
    }

    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    DrawItems(opaque_, textures);

    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(GL_FALSE);
    DrawItems(transparent_, textures);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

void MeshPass::DrawItems(const std::vector<Item>& items, GpuTextures& textures) {
    const Material* bound = nullptr;
    const Matrix4x4* boundModel = nullptr;
    const GpuMesh* boundMesh = nullptr;
    bool mirrored = false;
    gl::FrontFace(GL_CW);
    for (const Item& it : items) {
        if (it.material != bound) {
            const Material& m = *it.material;
            bound = it.material;
            const Vector2 s = m.MainTextureScale(), o = m.MainTextureOffset();
            ShaderProgram::Set(u_.texST, Color{s.x, s.y, o.x, o.y});
            ShaderProgram::Set(u_.kind, KindOf(m.Shader()));
            ShaderProgram::Set(u_.color, m.GetColor());
            ShaderProgram::Set(u_.gloss, m.Glossiness());
            gl::BindTexture(GL_TEXTURE_2D, textures.Get(TextureOf(m)));
            // The sky is seen from inside; everything else only from its front.
            if (m.Shader() == ShaderKind::Sky) {
                gl::Disable(GL_CULL_FACE);
            } else {
                gl::Enable(GL_CULL_FACE);
            }
        }
        if (it.model != boundModel) {
            boundModel = it.model;
            ShaderProgram::Set(u_.model, *it.model);
            float nm[9];
            NormalMatrix(*it.model, nm);
            gl::UniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, nm);
            // A mirrored transform turns the winding inside out.
            const bool flip = it.model->Determinant() < 0.0f;
            if (flip != mirrored) {
                mirrored = flip;
                gl::FrontFace(mirrored ? GL_CCW : GL_CW);
            }
        }
        if (it.mesh != boundMesh) {
            boundMesh = it.mesh;
            gl::BindVertexArray(it.mesh->vao);
        }
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.count), GL_UNSIGNED_INT,
                         reinterpret_cast<void*>(static_cast<uintptr_t>(it.start) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    gl::FrontFace(GL_CW);
}

}  // namespace bv::client
