/*
 * Records a vertex layout in a new vertex array, so binding that array later restores all the
 * attributes at once.
 */
#include "client/vertex_array.h"

namespace bv::client {

void MakeVertexArray(GLuint& vao, GLuint& vbo, size_t stride,
                     std::initializer_list<VertexAttribute> attributes) {
    gl::GenVertexArrays(1, &vao);
    gl::GenBuffers(1, &vbo);
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    for (const VertexAttribute& a : attributes) {
        gl::EnableVertexAttribArray(a.slot);
        // Captures the buffer bound at this moment, so `vbo` must be bound before the loop.
        gl::VertexAttribPointer(a.slot, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                                static_cast<GLsizei>(stride), reinterpret_cast<void*>(a.offset));
    }
    gl::BindVertexArray(0);
}

}  // namespace bv::client
