/*
 * Defines one function pointer per entry of BV_GL_FUNCTIONS, null until Load fills them in list
 * order; Load returns at the first missing name, leaving the pointers after it as they were.
 */
#include "client/gl.h"

#include <SDL2/SDL.h>

namespace bv::gl {

#define BV_GL_DEFINE(type, name) type name = nullptr;
BV_GL_FUNCTIONS(BV_GL_DEFINE)
#undef BV_GL_DEFINE

bool Load(std::string& error) {
#define BV_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        error = "OpenGL function gl" #name " is missing";             \
        return false;                                                 \
    }
    BV_GL_FUNCTIONS(BV_GL_LOAD)
#undef BV_GL_LOAD
    return true;
}

}  // namespace bv::gl
