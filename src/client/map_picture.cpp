/*
 * Keeps a square of the world seen from straight above as a colour and a depth texture, and draws
 * it back into a map camera's target. BeginDrawing readies the textures and remembers the area,
 * whose ViewProjection the scene must then be drawn with; Lay relies on that same area to place
 * colours and convert depths. Init has to succeed before Lay. A size_ of zero means there is
 * nothing to lay.
 */
#include "client/map_picture.h"

#include <cmath>

namespace bv::client {
namespace {

constexpr const char* kPictureIncomplete = "the map's picture cannot be drawn into";

// One triangle over the whole target. Both cameras look straight down, so where a pixel of
// the map lies in the picture is an affine function of its place on the screen, exact when
// interpolated.
const char* const kLayVertex = R"(#version 330 core
uniform mat4 uToPicture;
noperspective out vec2 vUv;
void main() {
    vec2 ndc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vUv = (uToPicture * vec4(ndc, 0.0, 1.0)).xy;
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// The picture's depth goes along the same line as the map's (both look straight down from
// some height), so the map's depth is a scale and an offset of it.
const char* const kLayFragment = R"(#version 330 core
noperspective in vec2 vUv;
uniform sampler2D uColor;
uniform sampler2D uDepth;
uniform vec2 uDepthMap;
out vec4 fragColor;
void main() {
    float seen = texture(uDepth, vUv).r;
    if (seen >= 1.0) discard;
    float depth = seen * uDepthMap.x + uDepthMap.y;
    if (depth < 0.0 || depth > 1.0) discard;
    gl_FragDepth = depth;
    fragColor = texture(uColor, vUv);
}
)";

// Works on the texture bound now. The textures have no mipmaps, so GL's default minifying filter
// would leave them incomplete.
void TextureSettings(GLint filter) {
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

Matrix4x4 PictureArea::ViewProjection() const {
    const Matrix4x4 eye =
        Matrix4x4::TRS({x, top, z}, Quaternion::Euler(90.0f, 0.0f, 0.0f), Vector3::One());
    const Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * eye.Inverse();
    // Depth runs evenly from 0 at `top` to 1 at `bottom`: spanning 500 to -100 m, a height of 200
    // m gets 0.5. Lay counts on this.
    return Matrix4x4::Ortho(-halfSide, halfSide, -halfSide, halfSide, 0.0f, top - bottom) * view;
}

bool PictureArea::Holds(float px, float pz, float inset) const {
    const float h = halfSide - inset;
    return std::abs(px - x) <= h && std::abs(pz - z) <= h;
}

MapPicture::~MapPicture() {
    Free();
    // Free also runs when the size changes, so the vertex array, made once in Init, is deleted
    // here instead.
    if (emptyVao_ && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &emptyVao_);
}

void MapPicture::Free() {
    if (!gl::DeleteTextures) return;
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (color_) gl::DeleteTextures(1, &color_);
    if (depth_) gl::DeleteTextures(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    size_ = 0;
}

bool MapPicture::Init(std::string& error) {
    if (!program_.Build("map picture", kLayVertex, kLayFragment, error)) return false;
    uToPicture_ = program_.Uniform("uToPicture");
    uDepthMap_ = program_.Uniform("uDepthMap");
    uColor_ = program_.Uniform("uColor");
    uDepth_ = program_.Uniform("uDepth");
    // The vertex shader makes its corners from gl_VertexID, but a core profile still needs a
    // vertex array bound to draw.
    gl::GenVertexArrays(1, &emptyVao_);
    return true;
}

bool MapPicture::BeginDrawing(const PictureArea& area) {
    // Only the pixel count matters here; another place or height range reuses the textures.
    if (area.pixels != size_) {
        Free();
        gl::GenTextures(1, &color_);
        gl::BindTexture(GL_TEXTURE_2D, color_);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, area.pixels, area.pixels, 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr);
        TextureSettings(GL_LINEAR);
        // Heights are not blended between pixels: an edge would get a height between a roof
        // and the street below it.
        gl::GenTextures(1, &depth_);
        gl::BindTexture(GL_TEXTURE_2D, depth_);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, area.pixels, area.pixels, 0,
                       GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        TextureSettings(GL_NEAREST);
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::GenFramebuffers(1, &framebuffer_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            // Free leaves size_ at zero, so Lay does nothing and the next call tries again.
            Free();
            return false;
        }
        size_ = area.pixels;
    }
    area_ = area;
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, size_, size_);
    // A scissor or a closed depth mask would limit the clear. Texels nothing is drawn on keep the
    // cleared depth, and Lay's shader discards those at 1.
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void MapPicture::Lay(const Matrix4x4& viewProjection, float eyeY, float nearPlane, float farPlane) {
    if (!size_) return;
    // Screen of the map -> the world -> the picture's screen -> its texture.
    const Matrix4x4 toTexture =
        Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::Identity(), {0.5f, 0.5f, 0.5f});
    const Matrix4x4 toPicture = toTexture * area_.ViewProjection() * viewProjection.Inverse();
    const float span = std::max(farPlane - nearPlane, 1e-3f);
    // A picture depth s stands for the height top - s * (top - bottom), which the map sees at
    // (eyeY - height - nearPlane) / span. With heights 500 to -100, an eye at 1000 and planes 100
    // and 1100, the scale is 0.6 and the offset 0.4: s = 0.5, a height of 200, gives 0.7.
    const Vector2 depthMap{(area_.top - area_.bottom) / span,
                           (eyeY - area_.top - nearPlane) / span};
    program_.Use();
    ShaderProgram::Set(uToPicture_, toPicture);
    ShaderProgram::Set(uDepthMap_, depthMap);
    ShaderProgram::Set(uColor_, 0);
    ShaderProgram::Set(uDepth_, 1);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, depth_);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, color_);
    // GL writes depth only while the test is enabled, so it is on but passes everything.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_ALWAYS);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    // Puts the comparison back to less or equal for what is drawn next; blending and culling stay
    // off.
    gl::DepthFunc(GL_LEQUAL);
}

}  // namespace bv::client
