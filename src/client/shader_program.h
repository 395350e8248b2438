#pragma once
// One linked GLSL program and the locations of its uniforms.

#include <string>

#include "client/gl.h"
#include "platform/math/math.h"
#include "platform/math/matrix.h"

namespace bv::client {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; on failure `error` holds the driver's log with the stage named.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const { gl::UseProgram(id_); }
    GLuint Id() const { return id_; }
    /// -1 when the program has no such uniform (the driver may drop unused ones).
    GLint Uniform(const char* name) const { return gl::GetUniformLocation(id_, name); }

    static void Set(GLint loc, int v) { gl::Uniform1i(loc, v); }
    static void Set(GLint loc, float v) { gl::Uniform1f(loc, v); }
    static void Set(GLint loc, Vector2 v) { gl::Uniform2f(loc, v.x, v.y); }
    static void Set(GLint loc, Vector3 v) { gl::Uniform3f(loc, v.x, v.y, v.z); }
    static void Set(GLint loc, Color c) { gl::Uniform4f(loc, c.r, c.g, c.b, c.a); }
    static void Set(GLint loc, const Matrix4x4& m) {
        gl::UniformMatrix4fv(loc, 1, GL_FALSE, m.Data());
    }

private:
    GLuint id_ = 0;
};

}  // namespace bv::client
