#pragma once
// A vertex array over a fresh vertex buffer, for the passes that stream their own vertices.

#include <cstddef>
#include <initializer_list>

#include "client/gl.h"

namespace bv::client {

struct VertexAttribute {
    GLuint slot;
    GLint components;
    GLenum type;
    bool normalized;
    size_t offset;
};

/// Creates `vao` and `vbo` and describes vertices of `stride` bytes holding `attributes`.
/// Leaves no vertex array bound.
void MakeVertexArray(GLuint& vao, GLuint& vbo, size_t stride,
                     std::initializer_list<VertexAttribute> attributes);

}  // namespace bv::client
