/*
 * Fills the pixels still at the cleared depth with a sky gradient, then blends the sun's disc over
 * it. Init builds both programs and uploads a fixed screen-space grid once; Draw then only sets
 * uniforms and issues one or two draw calls, so Init must have succeeded first. Both programs get
 * the inverse view-projection and the camera position. Draw leaves blending and culling off, the
 * depth function at less-or-equal and depth writes on.
 */
#include "client/sky_pass.h"

#include <vector>

#include "client/shaders.h"

namespace bv::client {
namespace {

// Grid cells across and down the screen: fine enough that the blend between points follows
// the gradient and the sun's halo without visible steps.
constexpr int kColumns = 16;
constexpr int kRows = 12;

}  // namespace

SkyPass::~SkyPass() {
    // Without loaded GL functions there is nothing to delete and nothing to call.
    if (!gl::DeleteVertexArrays) return;
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (emptyVao_) gl::DeleteVertexArrays(1, &emptyVao_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (ibo_) gl::DeleteBuffers(1, &ibo_);
}

bool SkyPass::Init(std::string& error) {
    // Either program failing ends Init before any buffer exists, with the reason left in the error
    // text.
    if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!sunProgram_.Build("sun", shaders::kSunVertex, shaders::kSunFragment, error)) return false;
    uInvViewProj_ = program_.Uniform("uInvViewProj");
    uCameraPos_ = program_.Uniform("uCameraPos");
    uZenith_ = program_.Uniform("uZenith");
    uHorizon_ = program_.Uniform("uHorizon");
    uBelow_ = program_.Uniform("uBelow");
    uSunDir_ = program_.Uniform("uSunDir");
    uSunColor_ = program_.Uniform("uSunColor");
    uSunInvViewProj_ = sunProgram_.Uniform("uInvViewProj");
    uSunViewProj_ = sunProgram_.Uniform("uViewProj");
    uSunCameraPos_ = sunProgram_.Uniform("uCameraPos");
    uSunSunDir_ = sunProgram_.Uniform("uSunDir");

    std::vector<float> points;
    // One more point than cells each way: 17 by 13 points, two floats each, 442 in all.
    points.reserve(static_cast<size_t>((kColumns + 1) * (kRows + 1) * 2));
    for (int y = 0; y <= kRows; ++y) {
        for (int x = 0; x <= kColumns; ++x) {
            // Maps the column to clip space: 0 gives -1, 8 gives 0 and 16 gives 1.
            points.push_back(static_cast<float>(x) / kColumns * 2.0f - 1.0f);
            points.push_back(static_cast<float>(y) / kRows * 2.0f - 1.0f);
        }
    }
    std::vector<uint32_t> indices;
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            // Points are numbered row by row. Column 2 of row 1 has corners 19, 20, 36 and 37,
            // split into triangles 19-20-37 and 19-37-36.
            const auto a = static_cast<uint32_t>(y * (kColumns + 1) + x);
            const uint32_t b = a + 1, c = a + kColumns + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    }
    indexCount_ = static_cast<GLsizei>(indices.size());
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::GenBuffers(1, &ibo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(float)),
                   points.data(), GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // The vertex array records the index buffer binding, so this must happen while it is bound.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    // Core profile draws need a vertex array bound, even one with no attributes.
    gl::GenVertexArrays(1, &emptyVao_);
    return true;
}

int SkyPass::Draw(const Matrix4x4& viewProjection, Vector3 cameraPosition, const SceneLighting& l) {
    const Matrix4x4 inverse = viewProjection.Inverse();
    program_.Use();
    ShaderProgram::Set(uInvViewProj_, inverse);
    ShaderProgram::Set(uCameraPos_, cameraPosition);
    ShaderProgram::Set(uZenith_, l.skyZenith);
    const bool fog = l.fogMode != 0;
    // Fog pulls the horizon 60% of the way to its own colour: 0.5 with fog at 1.0 becomes 0.8.
    // Below the horizon the fog colour replaces the ground entirely.
    ShaderProgram::Set(uHorizon_,
                       fog ? l.skyHorizon + (l.fogColor - l.skyHorizon) * 0.6f : l.skyHorizon);
    ShaderProgram::Set(uBelow_, fog ? l.fogColor : l.skyGround);
    ShaderProgram::Set(uSunDir_, l.toSun);
    // Uniforms keep their values between draws, so the colour is set without a sun too, or an
    // earlier one would stay.
    ShaderProgram::Set(uSunColor_, l.hasSun ? l.sunColor : Vector3{});
    // Only where nothing was drawn: the grid lies on the far plane, where the cleared depth is.
    gl::Enable(GL_DEPTH_TEST);
    // A strict less-than test would reject the grid, since its depth equals the cleared value.
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(vao_);
    gl::DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
    int calls = 1;

    // The disc, when the sun is ahead of a perspective camera (the clip w of a direction is
    // its depth in front of the eye).
    const Vector3 d = l.toSun;
    // This is the matrix's bottom row times a direction, whose own w is 0. An orthographic
    // projection has no x, y or z terms there, so the result is 0 and the disc is left out.
    const float ahead =
        viewProjection(3, 0) * d.x + viewProjection(3, 1) * d.y + viewProjection(3, 2) * d.z;
    if (l.hasSun && ahead > 0.1f) {
        sunProgram_.Use();
        ShaderProgram::Set(uSunInvViewProj_, inverse);
        ShaderProgram::Set(uSunViewProj_, viewProjection);
        ShaderProgram::Set(uSunCameraPos_, cameraPosition);
        ShaderProgram::Set(uSunSunDir_, l.toSun);
        gl::Enable(GL_BLEND);
        // The source is added unscaled, so the disc's colour must already be multiplied by its
        // alpha.
        gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::BindVertexArray(emptyVao_);
        gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl::Disable(GL_BLEND);
        ++calls;
    }
    gl::BindVertexArray(0);
    // Depth writes must be back on, or the next depth clear would have no effect.
    gl::DepthMask(GL_TRUE);
    return calls;
}

}  // namespace bv::client
