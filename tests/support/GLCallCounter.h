#pragma once

// Counts the GL calls the adapter makes through its function table (gGL).
// While a counter lives, every entry of gGL points at a wrapper that counts
// the call and, when forwarding, passes it on to the entry that was there
// before (normally the real GL function). The destructor puts the previous
// table back. One counter at a time; not thread-safe (GL is called from one
// thread only).

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/types.h"

#include <array>

namespace ZOR::Test
{
class GLCallCounter
{
public:
    // forward = false swallows the calls (return values are zero).
    explicit GLCallCounter(bool forward = true) : m_previous(gGL), m_forward(forward)
    {
        active() = this;
#define ZOR_GL_COUNTER_INSTALL(name, ret, params, args) gGL.name = &Wrappers::name;
        ZOR_GL_FUNCTIONS(ZOR_GL_COUNTER_INSTALL)
#undef ZOR_GL_COUNTER_INSTALL
        reset();
    }

    ~GLCallCounter()
    {
        gGL = m_previous;
        active() = nullptr;
    }

    GLCallCounter(const GLCallCounter&) = delete;
    GLCallCounter& operator=(const GLCallCounter&) = delete;

    u32 count(GLFunctionIndex function) const
    {
        return m_counts[static_cast<unsigned>(function)];
    }
    u32 total() const
    {
        u32 sum = 0;
        for (u32 c : m_counts)
            sum += c;
        return sum;
    }
    void reset()
    {
        m_counts.fill(0);
    }
    void setForward(bool forward)
    {
        m_forward = forward;
    }

private:
    static GLCallCounter*& active()
    {
        static GLCallCounter* current = nullptr;
        return current;
    }

    struct Wrappers
    {
#define ZOR_GL_COUNTER_WRAP(name, ret, params, args)                                                                   \
    static ret GL_APIENTRY name params                                                                                 \
    {                                                                                                                  \
        GLCallCounter* self = active();                                                                                \
        ++self->m_counts[static_cast<unsigned>(GLFunctionIndex::name)];                                                \
        if (!self->m_forward)                                                                                          \
        {                                                                                                              \
            using Result = ret;                                                                                        \
            return Result();                                                                                           \
        }                                                                                                              \
        return self->m_previous.name args;                                                                             \
    }
        ZOR_GL_FUNCTIONS(ZOR_GL_COUNTER_WRAP)
#undef ZOR_GL_COUNTER_WRAP
    };

    GLFunctions m_previous;
    bool m_forward;
    std::array<u32, GLFunctions::Count> m_counts{};
};
} // namespace ZOR::Test
