#include "platform/shell/ShellGL.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "platform/egl/GLContext.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <atomic>
#include <cstring>
#include <new>

namespace ZOR
{
namespace
{
ShellGLContext* g_current = nullptr;
std::atomic<u64> g_totalPresents{0};

bool hasExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + length, name))
    {
        if ((at == extensions || at[-1] == ' ') && (at[length] == '\0' || at[length] == ' '))
            return true;
    }
    return false;
}
} // namespace

ShellGLContext::ShellGLContext() : m_context(new (MemoryId::mId_System) GLContext()) {}

ShellGLContext::~ShellGLContext()
{
    if (g_current == this)
        g_current = nullptr;
    delete m_context;
}

bool ShellGLContext::create()
{
    return m_context && (m_context->isCreated() || m_context->create());
}

bool ShellGLContext::isCreated() const
{
    return m_context && m_context->isCreated();
}

int ShellGLContext::failure() const
{
    return m_context ? int(m_context->failure()) : int(GLContext::Failure::NoContext);
}

bool ShellGLContext::setCurrentContext(ShellGLContext* context)
{
    if (!context)
    {
        g_current = nullptr;
        return true;
    }
    if (!context->isCreated() || !context->m_context->makeCurrent())
        return false;
    g_current = context;
    return true;
}

ShellGLContext* ShellGLContext::currentContext()
{
    return g_current;
}

void ShellGLLayer::setDrawableProperties(bool retainedBacking, ShellColourFormat format)
{
    m_retainedBacking = retainedBacking;
    m_format = format;
}

void ShellGLLayer::setDrawableSize(u32 width, u32 height)
{
    m_width = width;
    m_height = height;
}

bool ShellGLLayer::renderbufferStorage()
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (m_width == 0 || m_height == 0 || maxSize <= 0 || m_width > u32(maxSize) || m_height > u32(maxSize))
    {
        ZOR_LOG_ERROR("the layer's drawable of %ux%u cannot back a render buffer (limit %d)", m_width, m_height,
                      maxSize);
        return false;
    }
    GLenum format = GL_RGB565;
    if (m_format == ShellColourFormat::RGBA8)
        format = hasExtension("GL_OES_rgb8_rgba8") ? GL_RGBA8_OES : GL_RGBA4;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glRenderbufferStorage(GL_RENDERBUFFER, format, GLsizei(m_width), GLsizei(m_height));
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        ZOR_LOG_ERROR("render buffer storage of %ux%u refused (GL error 0x%04X)", m_width, m_height, error);
        return false;
    }
    return true;
}

bool ShellGLLayer::presentRenderbuffer()
{
    glFinish();
    ++m_presents;
    g_totalPresents.fetch_add(1);
    if (!m_viewer || m_width == 0 || m_height == 0)
        return true;
    const u64 bytes = u64(m_width) * m_height * 4;
    u8* pixels = static_cast<u8*>(Memory::mallocCategory(bytes, MemoryId::mId_System));
    if (!pixels)
        return false;
    const bool read = ShellGL::readPixels(m_width, m_height, pixels, bytes);
    if (read)
        m_viewer(pixels, m_width, m_height, m_viewerUser);
    Memory::free(pixels);
    return read;
}

void ShellGLLayer::setViewer(Viewer viewer, void* user)
{
    m_viewer = viewer;
    m_viewerUser = user;
}

u64 ShellGLLayer::totalPresents()
{
    return g_totalPresents.load();
}

bool ShellGL::readPixels(u32 width, u32 height, u8* rgba, u64 size)
{
    if (!rgba || width == 0 || height == 0 || size < u64(width) * height * 4)
        return false;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        ZOR_LOG_ERROR("reading back the frame of %ux%u failed (GL error 0x%04X)", width, height, error);
        return false;
    }
    return true;
}

const char* ShellGL::rendererText()
{
    if (!g_current)
        return "";
    const char* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return text ? text : "";
}

const char* ShellGL::versionText()
{
    if (!g_current)
        return "";
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return text ? text : "";
}
} // namespace ZOR
