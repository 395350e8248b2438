/*
 * Turns one camera's list of visible renderers into two sorted lists of draw items and issues them
 * as GL calls, changing state only where neighbouring items differ. Prepare must come first: it
 * copies the view, light and shadow that variant choice and uniform upload read, then Collect
 * fills the lists. DrawOpaque and DrawTransparent pass them to DrawItems, which gets its programs
 * through ProgramFor. Items hold bare pointers to materials, GPU meshes and the matrices inside
 * `visible`, so these must stay alive and in place until drawing is done.
 */
#include "client/mesh_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace bv::client {
namespace {

/// Opaque things whose middle is nearer than this are drawn first, near to far: they cover
/// most of the picture.
constexpr float kNearBy = 600.0f;

constexpr const char* kVariantFailed =
    "Renderer: a surface program failed to build, its meshes are not drawn: ";

// Lit, Transparent and any unlisted value leave the switch and end as the lit kind, so see-through
// surfaces are lit like solid ones.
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

// A null result means untextured. VariantOf and DrawItems both ask here, so the program chosen and
// the texture bound agree.
std::shared_ptr<Texture> TextureOf(const Material& m) {
    // The sky component hands its picture over by property name.
    static constexpr const char* kSkyProperty = "_Texture01";
    if (m.Shader() == ShaderKind::Sky && m.HasTexture(kSkyProperty))
        return m.GetTexture(kSkyProperty);
    return m.MainTexture();
}

/// What a renderer without a material is drawn with: plain lit white.
const Material& DefaultMaterial() {
    // One static object gives renderers without a material the same address, so they group
    // together when sorted by material.
    static const Material m(ShaderKind::Lit, Color::Rgb8(220, 220, 220));
    return m;
}

// The inverse transpose keeps normals at right angles to a surface under uneven scale: with scale
// (2, 1, 1) the normal's x is halved, not doubled. It is written column by column, as
// glUniformMatrix3fv expects with transpose off.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 n = model.Inverse().Transpose();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n(r, c);
}

}  // namespace

// Drops failed builds too, so a variant marked broken is tried again at its next use.
void MeshPass::Reset() { programs_.clear(); }

MeshPass::Program* MeshPass::ProgramFor(const shaders::MeshVariant& variant) {
    const int key = variant.Key();
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second->broken ? nullptr : found->second.get();
    auto p = std::make_unique<Program>();
    std::string error;
    const std::string vertex = shaders::MeshVertex(variant),
                      fragment = shaders::MeshFragment(variant);
    if (!p->program.Build("mesh", vertex.c_str(), fragment.c_str(), error)) {
        Log::Error(kVariantFailed + error);
        // The failure is kept in the map, so the build is neither repeated nor logged again; later
        // lookups return null and DrawItems skips those items.
        p->broken = true;
        programs_.emplace(key, std::move(p));
        return nullptr;
    }
    const ShaderProgram& s = p->program;
    // The order must match the fields of Uniforms: they are all GLint, so two swapped names would
    // still compile and set the wrong values.
    p->u = {s.Uniform("uModel"),        s.Uniform("uViewProj"),      s.Uniform("uNormalMatrix"),
            s.Uniform("uTexST"),        s.Uniform("uColor"),         s.Uniform("uTex"),
            s.Uniform("uCameraPos"),    s.Uniform("uSunDir"),        s.Uniform("uSunColor"),
            s.Uniform("uAmbientSky"),   s.Uniform("uAmbientGround"), s.Uniform("uSkyColor"),
            s.Uniform("uGloss"),        s.Uniform("uFogParams"),     s.Uniform("uFogColor"),
            s.Uniform("uShadowMap"),    s.Uniform("uShadowMatrix"),  s.Uniform("uShadowTexel"),
            s.Uniform("uCameraForward")};
    Program* out = p.get();
    programs_.emplace(key, std::move(p));
    return out;
}

// Depends on shadow_ and lighting_ as well as the material. Collect stores the key and DrawItems
// works the variant out again, so a material must not change between the two.
shaders::MeshVariant MeshPass::VariantOf(const Material& m) const {
    shaders::MeshVariant v;
    v.kind = KindOf(m.Shader());
    v.textured = TextureOf(m) != nullptr;
    v.glossy = v.kind == shaders::kKindLit && m.Glossiness() > 0.0f;
    // See-through surfaces neither throw nor take the sun's shadow, and nor does water: its
    // light is worked out per vertex, and the shadow would cost it the most of any surface.
    v.shadowTaps =
        v.kind == shaders::kKindLit && shadow_.on && !m.IsTransparent() ? shadow_.taps : 0;
    v.fogMode = v.kind == shaders::kKindSky ? 0 : lighting_.fogMode;
    return v;
}

void MeshPass::Collect(const std::vector<VisibleRenderer>& visible, GpuMeshes& meshes,
                       MeshLods& lods) {
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum = Frustum::FromMatrix(view_.viewProjection);
    for (const VisibleRenderer& v : visible) {
        const MeshRenderer& r = *v.renderer;
        ranges_.clear();
        if (view_.fromAbove) {
            fromAbove_.Ranges(r.GetMesh(), v.sqrDistance, v.localToWorld, view_.position, frustum,
                              view_.metresPerPixel, lods, ranges_);
        } else {
            lods.Ranges(r.GetMesh(), v.sqrDistance, v.localToWorld, view_.position, frustum,
                        ranges_);
        }
        const Mesh* uploaded = nullptr;
        const GpuMesh* gpu = nullptr;
        for (const MeshRange& range : ranges_) {
            if (range.mesh->get() != uploaded) {
                uploaded = range.mesh->get();
                gpu = &meshes.Get(*range.mesh);
            }
            const Material* m = r.MaterialFor(range.run);
            if (!m) m = &DefaultMaterial();
            Item item{m,
                      gpu,
                      &v.localToWorld,
                      range.start,
                      range.count,
                      range.sqrDistance,
                      range.sqrMiddleDistance,
                      VariantOf(*m).Key()};
            (m->IsTransparent() ? transparent_ : opaque_).push_back(item);
        }
    }
    // Opaque: by queue; what is near by goes first, nearest middle first (a small thing
    // before the ground under it, a tile before the wide mesh the camera stands on), so the
    // pixels it hides are rejected by depth before they are shaded; the rest by program,
    // then material, then near to far.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        // Within one queue, middles 100 and 500 away are near (10,000 and 250,000 against 360,000)
        // and go in that order; one 700 away (490,000) follows both and is grouped by variant.
        // Comparing the queue first keeps nearness from moving an item across queues.
        if (a.material->RenderQueue() != b.material->RenderQueue())
            return a.material->RenderQueue() < b.material->RenderQueue();
        const bool nearA = a.sqrMiddleDistance < kNearBy * kNearBy,
                   nearB = b.sqrMiddleDistance < kNearBy * kNearBy;
        if (nearA != nearB) return nearA;
        if (nearA) return a.sqrMiddleDistance < b.sqrMiddleDistance;
        if (a.variant != b.variant) return a.variant < b.variant;
        if (a.material != b.material) return a.material < b.material;
        return a.sqrDistance < b.sqrDistance;
    });
    // Stable, so surfaces at equal distance keep the order in which they were collected. Blending
    // over the picture needs the farthest first.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.material->RenderQueue() != b.material->RenderQueue())
            return a.material->RenderQueue() < b.material->RenderQueue();
        return a.sqrDistance > b.sqrDistance;
    });
}

void MeshPass::Prepare(const std::vector<VisibleRenderer>& visible, const CameraView& view,
                       const SceneLighting& lighting, const ShadowInput& shadow, GpuMeshes& meshes,
                       MeshLods& lods) {
    drawCalls_ = 0;
    triangles_ = 0;
    view_ = view;
    lighting_ = lighting;
    shadow_ = shadow;
    Collect(visible, meshes, lods);
}

// Uniform values belong to a program object, so the camera and light are sent again at each
// switch.
void MeshPass::UseProgram(Program& p) {
    const Uniforms& u = p.u;
    const SceneLighting& l = lighting_;
    p.program.Use();
    ShaderProgram::Set(u.viewProj, view_.viewProjection);
    ShaderProgram::Set(u.cameraPos, view_.position);
    ShaderProgram::Set(u.cameraForward, view_.forward);
    ShaderProgram::Set(u.sunDir, l.toSun);
    ShaderProgram::Set(u.sunColor, l.sunColor);
    ShaderProgram::Set(u.ambientSky, l.ambientSky);
    ShaderProgram::Set(u.ambientGround, l.ambientGround);
    ShaderProgram::Set(u.skyColor, (l.skyZenith + l.skyHorizon) * 0.5f);
    ShaderProgram::Set(u.fogParams, Vector3{l.fogStart, l.fogEnd, l.fogDensity});
    ShaderProgram::Set(u.fogColor, l.fogColor);
    ShaderProgram::Set(u.tex, 0);
    ShaderProgram::Set(u.shadowMap, 1);
    // A negative location means this variant takes no shadow. The map goes to unit 1, and unit 0
    // must be active again afterwards because DrawItems binds surface textures without choosing a
    // unit.
    if (shadow_.on && u.shadowMatrix >= 0) {
        gl::ActiveTexture(GL_TEXTURE1);
        gl::BindTexture(GL_TEXTURE_2D, shadow_.texture);
        gl::ActiveTexture(GL_TEXTURE0);
        ShaderProgram::Set(u.shadowMatrix, shadow_.worldToShadow);
        ShaderProgram::Set(u.shadowTexel, shadow_.texel);
    }
}

void MeshPass::DrawOpaque(GpuTextures& textures) {
    if (opaque_.empty()) return;
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    DrawItems(opaque_, textures);
    gl::BindVertexArray(0);
}

void MeshPass::DrawTransparent(GpuTextures& textures) {
    if (transparent_.empty()) return;
    gl::Enable(GL_BLEND);
    // Colour is mixed by source alpha, while the alpha channel gathers coverage: 0.5 drawn over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is not written, so one see-through surface cannot hide another drawn after it. The
    // mask must go back on below, since it also governs clearing the depth buffer.
    gl::DepthMask(GL_FALSE);
    DrawItems(transparent_, textures);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

void MeshPass::DrawItems(const std::vector<Item>& items, GpuTextures& textures) {
    int boundVariant = -1;
    Program* program = nullptr;
    const Material* bound = nullptr;
    const Matrix4x4* boundModel = nullptr;
    const GpuMesh* boundMesh = nullptr;
    bool mirrored = false;
    gl::FrontFace(GL_CW);
    for (const Item& it : items) {
        if (it.variant != boundVariant) {
            boundVariant = it.variant;
            program = ProgramFor(VariantOf(*it.material));
            if (program) UseProgram(*program);
            // The new program has its own uniforms, so material and model must be sent again even
            // if unchanged. The vertex array is context state and survives the switch, so
            // boundMesh is kept.
            bound = nullptr;
            boundModel = nullptr;
        }
        if (!program) continue;
        const Uniforms& u = program->u;
        if (it.material != bound) {
            const Material& m = *it.material;
            bound = it.material;
            const Vector2 s = m.MainTextureScale(), o = m.MainTextureOffset();
            ShaderProgram::Set(u.texST, Color{s.x, s.y, o.x, o.y});
            ShaderProgram::Set(u.color, m.GetColor());
            ShaderProgram::Set(u.gloss, m.Glossiness());
            if (const auto texture = TextureOf(m))
                gl::BindTexture(GL_TEXTURE_2D, textures.Get(texture));
            // The sky is seen from inside; everything else only from its front.
            if (m.Shader() == ShaderKind::Sky) {
                gl::Disable(GL_CULL_FACE);
            } else {
                gl::Enable(GL_CULL_FACE);
            }
        }
        if (it.model != boundModel) {
            boundModel = it.model;
            ShaderProgram::Set(u.model, *it.model);
            float nm[9];
            NormalMatrix(*it.model, nm);
            gl::UniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, nm);
            // A mirrored transform turns the winding inside out.
            const bool flip = it.model->Determinant() < 0.0f;
            // Scale (-1, 1, 1) has determinant -1 and selects counter-clockwise fronts; mirroring
            // two axes gives +1 and changes nothing.
            if (flip != mirrored) {
                mirrored = flip;
                gl::FrontFace(mirrored ? GL_CCW : GL_CW);
            }
        }
        if (it.mesh != boundMesh) {
            boundMesh = it.mesh;
            gl::BindVertexArray(it.mesh->vao);
        }
        // `start` counts indices, but GL wants a byte offset into the index buffer: start 300
        // becomes 1200.
        gl::DrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(it.count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(it.start) * sizeof(uint32_t)));
        // The count runs on from the opaque items into the transparent ones, since only Prepare
        // resets it.
        ++drawCalls_;
        triangles_ += it.count / 3;
        // Software GL sets up every triangle on this thread and shades pixels on its own
        // workers only once the queued work is handed over: handing it over every few
        // draws keeps both busy at once instead of one after the other.
        if (flushEvery_ > 0 && drawCalls_ % flushEvery_ == 0) gl::Flush();
    }
    // Later drawing must not inherit counter-clockwise fronts from a mirrored last item.
    gl::FrontFace(GL_CW);
}

}  // namespace bv::client
