#pragma once
// The gradient sky of cameras that clear to the sky: zenith to horizon colour, a haze band
// where the fog meets it, the sun's glow and its disc. Drawn after the opaque meshes, into
// the pixels they left at the far plane.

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
    /// Returns the draw calls made (the sky, and the sun's disc when it is in view).
    int Draw(const Matrix4x4& viewProjection, Vector3 cameraPosition, const SceneLighting& l);

private:
    ShaderProgram program_;
    ShaderProgram sunProgram_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, emptyVao_ = 0;
    GLsizei indexCount_ = 0;
    GLint uInvViewProj_ = -1, uCameraPos_ = -1, uZenith_ = -1, uHorizon_ = -1, uBelow_ = -1,
          uSunDir_ = -1, uSunColor_ = -1;
    GLint uSunInvViewProj_ = -1, uSunViewProj_ = -1, uSunCameraPos_ = -1, uSunSunDir_ = -1;
};

}  // namespace bv::client
