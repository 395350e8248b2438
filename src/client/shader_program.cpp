/*
 * Compiles a vertex and a fragment shader, links them and keeps the result as the object's
 * program. Build puts the new program in place only after it has linked, so a failed rebuild
 * leaves the previous one usable. Building needs a current GL context.
 */
#include "client/shader_program.h"

#include <vector>

namespace bv::client {
namespace {

template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    GLint len = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so an empty log (length 0) reads as an empty string.
    std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
    getLog(object, len, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& log) {
    GLuint s = gl::CreateShader(stage);
    gl::ShaderSource(s, 1, &source, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log = InfoLog(s, gl::GetShaderiv, gl::GetShaderInfoLog);
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        gl::DeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    gl::LinkProgram(p);
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so neither outcome below has to free it.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + " link: " + InfoLog(p, gl::GetProgramiv, gl::GetProgramInfoLog);
        gl::DeleteProgram(p);
        return false;
    }
    // Uniform locations fetched from the old program do not carry over.
    if (id_) gl::DeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace bv::client
