#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"

namespace ZOR
{
GLFunctions GLFunctions::real()
{
    GLFunctions table;
#define ZOR_GL_REAL(name, ret, params, args) table.name = &::name;
    ZOR_GL_FUNCTIONS(ZOR_GL_REAL)
#undef ZOR_GL_REAL
    return table;
}

const char* GLFunctions::name(GLFunctionIndex index)
{
    static const char* const names[] = {
#define ZOR_GL_NAME(name, ret, params, args) #name,
        ZOR_GL_FUNCTIONS(ZOR_GL_NAME)
#undef ZOR_GL_NAME
    };
    const unsigned i = static_cast<unsigned>(index);
    return i < Count ? names[i] : nullptr;
}

GLFunctions gGL = GLFunctions::real();
} // namespace ZOR
