#pragma once
// The gradient sky drawn behind cameras that clear to the sky: zenith to horizon colour,
// a haze band where the fog meets it, and the sun's glow.

#include <string>

#include "client/scene_lighting.h"
#include "client/shader_program.h"

namespace bv::client {

class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool Init(std::string& error);
    void Draw(const Matrix4x4& viewProjection, Vector3 cameraPosition, const SceneLighting& l);

private:
    ShaderProgram program_;
    GLuint vao_ = 0;
    GLint uInvViewProj_ = -1, uCameraPos_ = -1, uZenith_ = -1, uHorizon_ = -1, uGround_ = -1,
          uSunDir_ = -1, uSunColor_ = -1, uFogOn_ = -1, uFogColor_ = -1;
};

}  // namespace bv::client
