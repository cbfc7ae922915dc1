#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"

#include <cstring>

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

bool extensionListHasWord(const char* extensions, const char* name)
{
    if (extensions == nullptr || name == nullptr || *name == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    const char* start = extensions;
    while (const char* found = std::strstr(start, name))
    {
        // A match counts where it begins the text searched or follows a
        // blank, and ends at a blank or the end of the list.
        const bool begins = found == start || found[-1] == ' ';
        const char end = found[length];
        if (begins && (end == ' ' || end == '\0'))
            return true;
        start = found + length;
    }
    return false;
}

bool OpenGLExtensionIsSupported(const char* name)
{
    return extensionListHasWord(reinterpret_cast<const char*>(gGL.glGetString(GL_EXTENSIONS)), name);
}
} // namespace ZOR
