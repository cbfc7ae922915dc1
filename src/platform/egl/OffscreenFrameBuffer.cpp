#include "platform/egl/OffscreenFrameBuffer.h"

#include "platform/egl/GLContext.h"

#include "core/log/Log.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace ZOR
{
namespace
{
const char* statusName(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_COMPLETE:
        return "GL_FRAMEBUFFER_COMPLETE";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "GL_FRAMEBUFFER_UNSUPPORTED";
    default:
        return "unknown status";
    }
}

GLuint makeRenderbuffer(GLenum format, GLsizei width, GLsizei height)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return renderbuffer;
}

// Drains the GL error queue; returns the first error seen.
GLenum takeGLError()
{
    GLenum first = glGetError();
    if (first == GL_NO_ERROR)
        return first;
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    return first;
}
} // namespace

OffscreenFrameBuffer::~OffscreenFrameBuffer()
{
    destroy();
}

bool OffscreenFrameBuffer::create(u32 width, u32 height)
{
    destroy();
    takeGLError();

    if (width == 0 || height == 0)
    {
        ZOR_LOG_ERROR("GL: frame buffer size %ux%u is empty", width, height);
        return false;
    }
    GLint maxRenderbuffer = 0;
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    const GLint limit = maxRenderbuffer < maxTexture ? maxRenderbuffer : maxTexture;
    if (limit <= 0)
    {
        ZOR_LOG_ERROR("GL: no current context to create a frame buffer (GL error 0x%04X)", unsigned(takeGLError()));
        return false;
    }
    if (width > u32(limit) || height > u32(limit))
    {
        ZOR_LOG_ERROR("GL: frame buffer size %ux%u exceeds the driver limit %d", width, height, limit);
        return false;
    }
    const GLsizei w = GLsizei(width);
    const GLsizei h = GLsizei(height);

    glGenFramebuffers(1, &m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);

    // Colour: an RGBA8 texture, which GLES2 has without extensions and which a
    // later pass may sample.
    glGenTextures(1, &m_colour);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_colour, 0);

    // Depth and stencil: one packed 24/8 buffer where the driver has it, else
    // separate 16-bit depth and 8-bit stencil, else depth alone.
    GLenum status = GL_FRAMEBUFFER_UNSUPPORTED;
    if (GLContext::namesExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                  "GL_OES_packed_depth_stencil"))
    {
        m_depth = makeRenderbuffer(GL_DEPTH24_STENCIL8_OES, w, h);
        m_stencil = m_depth;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_stencil);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            glDeleteRenderbuffers(1, &m_depth);
            m_depth = m_stencil = 0;
        }
    }
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        m_depth = makeRenderbuffer(GL_DEPTH_COMPONENT16, w, h);
        m_stencil = makeRenderbuffer(GL_STENCIL_INDEX8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_stencil);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
            glDeleteRenderbuffers(1, &m_stencil);
            m_stencil = 0;
            status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    m_hasStencil = m_stencil != 0;

    const GLenum error = takeGLError();
    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR)
    {
        ZOR_LOG_ERROR("GL: frame buffer %ux%u is not usable (%s 0x%04X, GL error 0x%04X)", width, height,
                      statusName(status), unsigned(status), unsigned(error));
        destroy();
        return false;
    }

    m_width = width;
    m_height = height;
    bind();
    return true;
}

bool OffscreenFrameBuffer::resize(u32 width, u32 height)
{
    if (isCreated() && width == m_width && height == m_height)
        return true;
    return create(width, height);
}

void OffscreenFrameBuffer::destroy()
{
    if (m_frameBuffer)
    {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (GLuint(bound) == m_frameBuffer)
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_frameBuffer);
    }
    if (m_stencil && m_stencil != m_depth)
        glDeleteRenderbuffers(1, &m_stencil);
    if (m_depth)
        glDeleteRenderbuffers(1, &m_depth);
    if (m_colour)
        glDeleteTextures(1, &m_colour);
    m_frameBuffer = m_colour = m_depth = m_stencil = 0;
    m_width = m_height = 0;
    m_hasStencil = false;
}

void OffscreenFrameBuffer::bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glViewport(0, 0, GLsizei(m_width), GLsizei(m_height));
}

bool OffscreenFrameBuffer::readPixels(u8* rgba, u64 size) const
{
    if (!isCreated())
    {
        ZOR_LOG_ERROR("GL: read-back from a frame buffer that does not exist");
        return false;
    }
    if (!rgba || size < pixelBytes())
    {
        ZOR_LOG_ERROR("GL: read-back of %ux%u needs %llu bytes, got %llu", m_width, m_height,
                      static_cast<unsigned long long>(pixelBytes()), static_cast<unsigned long long>(rgba ? size : 0));
        return false;
    }
    takeGLError();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (GLuint(bound) != m_frameBuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(m_width), GLsizei(m_height), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (GLuint(bound) != m_frameBuffer)
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    const GLenum error = takeGLError();
    if (error != GL_NO_ERROR)
    {
        ZOR_LOG_ERROR("GL: glReadPixels of %ux%u failed (GL error 0x%04X)", m_width, m_height, unsigned(error));
        return false;
    }
    return true;
}
} // namespace ZOR
