/*
 * Draws the opaque shadow casters' depth into a texture from the sun's direction and returns what
 * the mesh pass needs to look shadows up. Init must succeed once before Render, which needs the
 * program and its matrix uniform. Render creates the texture and framebuffer on first use, and
 * again when the size changes, through Resize and Free. Its matrix serves twice: to draw the
 * casters and, remapped to 0..1, to find a world point in the map.
 */
#include "client/shadow_map.h"

#include <cmath>

#include "client/shaders.h"
#include "platform/render/mesh_renderer.h"

namespace bv::client {

ShadowMap::~ShadowMap() { Free(); }

void ShadowMap::Free() {
    // The GL entry points are null until they are loaded, so destroying a map without GL does
    // nothing.
    if (!gl::DeleteTextures) return;
    if (texture_) gl::DeleteTextures(1, &texture_);
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    texture_ = framebuffer_ = 0;
    // Size 0 matches no size that Render accepts, so the next Render allocates again.
    size_ = 0;
}

bool ShadowMap::Init(std::string& error) {
    if (!program_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error))
        return false;
    uLightMvp_ = program_.Uniform("uLightMvp");
    return true;
}

void ShadowMap::Resize(int size) {
    Free();
    size_ = size;
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a depth comparison instead of the depth, so linear filtering
    // blends lit and shadowed results.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour output is switched off for the framebuffer to be
    // complete.
    gl::DrawBuffer(GL_NONE);
    gl::ReadBuffer(GL_NONE);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowInput ShadowMap::Render(const std::vector<VisibleRenderer>& candidates,
                              Vector3 cameraPosition, Vector3 cameraForward, Vector3 toSun,
                              int size, float distance, GpuMeshes& meshes) {
    ShadowInput out;
    if (size <= 0 || distance <= 0.0f) return out;
    if (size != size_) Resize(size);

    // A square region around the point half way out along the view, snapped to whole
    // texels in the sun's frame so the shadows do not crawl as the camera moves.
    const float radius = distance * 0.5f;
    Vector3 flatForward{cameraForward.x, 0.0f, cameraForward.z};
    flatForward = flatForward.Normalized();
    // With distance 50 the radius is 25 and the centre lies 20 ahead, leaving about 5 units behind
    // the camera covered.
    const Vector3 center = cameraPosition + flatForward * (radius * 0.8f);
    const Vector3 sun = toSun.Normalized();
    // An up vector nearly parallel to the sun would leave LookAt without a defined sideways axis.
    const Vector3 up = std::fabs(sun.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    // The eye stays at the origin, so the texel grid depends on the sun alone and not on the
    // camera.
    const Matrix4x4 lightToWorld = Matrix4x4::LookAt(Vector3::Zero(), -sun, up);
    Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * lightToWorld.Inverse();
    Vector3 c = view.MultiplyPoint3x4(center);
    // Distance 50 over 1000 texels gives 0.05 units each, so a centre x of 3.17 snaps to 3.15.
    const float texel = 2.0f * radius / static_cast<float>(size);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float depthReach = radius * 4.0f;
    const Matrix4x4 projection =
        Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - depthReach,
                         -c.z + depthReach);
    const Matrix4x4 lightViewProj = projection * view;

    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, size, size);
    gl::Disable(GL_SCISSOR_TEST);
    // Clearing obeys both the depth mask and the scissor box, so both are set before it.
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 3.0f);
    program_.Use();
    // 1.6 radii reach past the square's corners, which lie about 1.41 radii from its centre.
    const float reach2 = (radius * 1.6f) * (radius * 1.6f);
    for (const VisibleRenderer& v : candidates) {
        const MeshRenderer& r = *v.renderer;
        if (!r.CastShadows()) continue;
        // The first material decides for the whole mesh; a mesh without one still casts.
        const Material* m = r.MaterialFor(0);
        if (m && (m->IsTransparent() || m->Shader() == ShaderKind::Sky)) continue;
        const std::shared_ptr<Mesh>& mesh = r.GetMesh();
        if (mesh->Indices().empty()) continue;
        if (mesh->GetBounds().Transformed(v.localToWorld).SqrDistance(center) > reach2) continue;
        const GpuMesh& gpu = meshes.Get(mesh);
        ShaderProgram::Set(uLightMvp_, lightViewProj * v.localToWorld);
        gl::BindVertexArray(gpu.vao);
        gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->Indices().size()),
                         GL_UNSIGNED_INT, nullptr);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);

    // Moves clip coordinates from -1..1 to the 0..1 of texture coordinates and stored depth.
    Matrix4x4 bias =
        Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    out.on = true;
    out.texture = texture_;
    out.worldToShadow = bias * lightViewProj;
    out.texel = 1.0f / static_cast<float>(size);
    return out;
}

}  // namespace bv::client
