#include "client/sky_pass.h"

#include "client/shaders.h"

namespace bv::client {

SkyPass::~SkyPass() {
    if (vao_ && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &vao_);
}

bool SkyPass::Init(std::string& error) {
    if (!program_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    // Core profile draws need a vertex array bound, even one with no attributes.
    gl::GenVertexArrays(1, &vao_);
    uInvViewProj_ = program_.Uniform("uInvViewProj");
    uCameraPos_ = program_.Uniform("uCameraPos");
    uZenith_ = program_.Uniform("uZenith");
    uHorizon_ = program_.Uniform("uHorizon");
    uGround_ = program_.Uniform("uGround");
    uSunDir_ = program_.Uniform("uSunDir");
    uSunColor_ = program_.Uniform("uSunColor");
    uFogOn_ = program_.Uniform("uFogOn");
    uFogColor_ = program_.Uniform("uFogColor");
    return true;
}

void SkyPass::Draw(const Matrix4x4& viewProjection, Vector3 cameraPosition, const SceneLighting& l) {
    program_.Use();
    ShaderProgram::Set(uInvViewProj_, viewProjection.Inverse());
    ShaderProgram::Set(uCameraPos_, cameraPosition);
    ShaderProgram::Set(uZenith_, l.skyZenith);
    ShaderProgram::Set(uHorizon_, l.skyHorizon);
    ShaderProgram::Set(uGround_, l.skyGround);
    ShaderProgram::Set(uSunDir_, l.toSun);
    ShaderProgram::Set(uSunColor_, l.hasSun ? l.sunColor : Vector3{});
    ShaderProgram::Set(uFogOn_, l.fogMode != 0 ? 1 : 0);
    ShaderProgram::Set(uFogColor_, l.fogColor);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::BindVertexArray(vao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindVertexArray(0);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_DEPTH_TEST);
}

}  // namespace bv::client
