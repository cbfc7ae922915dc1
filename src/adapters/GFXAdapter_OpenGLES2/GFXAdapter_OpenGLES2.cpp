#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"

#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_shader.h"
#include "platform/image/PngWriter.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

namespace ZOR
{
i32 gDefaultFrameBuffer = 0;

GFXAdapter_OpenGLES2::GFXAdapter_OpenGLES2()
{
    // Feature switches of this platform (depth injection stays on).
    m_useLightingBuffers = false;
    m_usePostEffectBuffers = true;
    m_useFluidBuffers = false;
}

bool GFXAdapter_OpenGLES2::loadCoreShaders()
{
    bool all = true;
    // The core groups in ShaderIds' order, the default group first.
    for (const CoreShaderGroupNames& group : CoreShaderGroups)
        all = m_shaderManager.loadShaderGroup(String8(group.m_group)) && all;
    initShaderConstant();
    return all;
}

void GFXAdapter_OpenGLES2::releaseCoreShaders()
{
    for (const CoreShaderGroupNames& group : CoreShaderGroups)
    {
        const u8 key = m_shaderManager.getShaderKey(group.m_group);
        if (key != GFXAdapter_shaderManager::InvalidKey)
            m_shaderManager.removeShaderGroup(m_shaderManager.getShaderGroup(key));
    }
    m_shaderManager.destroyAll();
}

void GFXAdapter_OpenGLES2::setBackground()
{
    if (!m_inForeground)
        return;
    m_vertexBufferManager.deleteDynamicRingVB();
    releaseGenericTextures();
    releaseCoreShaders();
    m_inForeground = false;
}

void GFXAdapter_OpenGLES2::setForeground()
{
    if (m_inForeground)
        return;
    if (!loadCoreShaders())
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: not every core shader group loaded");
    m_vertexBufferManager.createDynamicRingVB(DynamicRingVBSize, DynamicRingVBCount);
    createGenericTextures();
    m_inForeground = true;
}

void GFXAdapter_OpenGLES2::setVertexShaderConstantF(u32, const f32*, u32) {}

void GFXAdapter_OpenGLES2::setPixelShaderConstantF(u32, const f32*, u32) {}

void GFXAdapter_OpenGLES2::drawViewFrame(View&) {}

GFXAdapter_OpenGLES2::~GFXAdapter_OpenGLES2()
{
    destroy();
}

bool GFXAdapter_OpenGLES2::init()
{
    if (eglGetCurrentContext() == EGL_NO_CONTEXT)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no GL context is current on this thread");
        return false;
    }
    preInitDriver();
    if (m_screenWidth == 0 || m_screenHeight == 0)
    {
        // The render buffer's size is the screen's until a resolution is set.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gDefaultFrameBuffer));
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] > 0 && viewport[3] > 0)
            setResolution(static_cast<u32>(viewport[2]), static_cast<u32>(viewport[3]), false);
    }
    postInitDriver();
    m_vertexBufferManager.createDynamicRingVB(DynamicRingVBSize, DynamicRingVBCount);
    if (!loadCoreShaders())
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: not every core shader group loaded");
    const GLubyte* renderer = glGetString(GL_RENDERER);
    ZOR_LOG_INFO("GFXAdapter_OpenGLES2: %s, screen %ux%u", renderer ? reinterpret_cast<const char*>(renderer) : "?",
                 m_screenWidth, m_screenHeight);
    m_initialized = true;
    m_inForeground = true;
    return true;
}

void GFXAdapter_OpenGLES2::destroy()
{
    m_initialized = false;
    m_inForeground = false;
    m_vertexBufferManager.deleteDynamicRingVB();
    GFXAdapter::destroy();
}

void GFXAdapter_OpenGLES2::setRenderBuffers()
{
    if (!m_initialized)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gDefaultFrameBuffer));
    glViewport(0, 0, static_cast<GLsizei>(m_screenWidth), static_cast<GLsizei>(m_screenHeight));
}

void GFXAdapter_OpenGLES2::clear(u32 buffers, f32 r, f32 g, f32 b, f32 a)
{
    if (!m_initialized)
        return;
    GLbitfield mask = 0;
    if (buffers & GFX_CLEAR_COLOR)
    {
        glClearColor(r, g, b, a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (buffers & GFX_CLEAR_ZBUFFER)
    {
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (buffers & GFX_CLEAR_STENCIL)
    {
        glClearStencil(0);
        glStencilMask(0xFFu);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask != 0)
        glClear(mask);
}

void GFXAdapter_OpenGLES2::beginDisplay(f32 dt)
{
    GFXAdapter::beginDisplay(dt);
    if (!m_initialized)
        return;
    setRenderBuffers();
    glDisable(GL_SCISSOR_TEST);
    const Color& colour = m_defaultClearColor;
    clear(GFX_CLEAR_COLOR | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, colour.m_r, colour.m_g, colour.m_b, colour.m_a);
}

void GFXAdapter_OpenGLES2::beginViewportRendering(View& view)
{
    view.computeViewport();
    const u32 width = view.getViewportWidth();
    const u32 height = view.getViewportHeight();
    if (!m_initialized || width == 0 || height == 0)
        return;
    // GL counts rows from the bottom; the view's rectangle is top-down.
    const u32 bottom = m_screenHeight - (view.getViewportY() + height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gDefaultFrameBuffer));
    glViewport(static_cast<GLint>(view.getViewportX()), static_cast<GLint>(bottom), static_cast<GLsizei>(width),
               static_cast<GLsizei>(height));
    glScissor(static_cast<GLint>(view.getViewportX()), static_cast<GLint>(bottom), static_cast<GLsizei>(width),
              static_cast<GLsizei>(height));
    glEnable(GL_SCISSOR_TEST);
    const Color& colour = m_currentClearColor;
    clear(GFX_CLEAR_COLOR | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL, colour.m_r, colour.m_g, colour.m_b, colour.m_a);
    glDisable(GL_SCISSOR_TEST);
}

bool GFXAdapter_OpenGLES2::loadShader(ZOR_shader* shader)
{
    shader->generateShaders(Path());
    return true;
}

String8 GFXAdapter_OpenGLES2::getShaderCompiledPath()
{
    return m_shaderManager.getShaderPath() + "compiled/ios/";
}

void GFXAdapter_OpenGLES2::present()
{
    ++m_presentCount;
    if (!m_initialized)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gDefaultFrameBuffer));
    glFinish();
    if (!m_frameDumpPath.isEmpty() && dumpFrame())
        ++m_dumpCount;
}

void GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock() {}

void GFXAdapter_OpenGLES2::setFrameDumpPath(const char* path)
{
    m_frameDumpPath = path != nullptr ? path : "";
}

bool GFXAdapter_OpenGLES2::dumpFrame()
{
    if (m_screenWidth == 0 || m_screenHeight == 0)
        return false;
    const u64 size = u64(m_screenWidth) * m_screenHeight * 4;
    u8* pixels = static_cast<u8*>(Memory::mallocCategory(size, MemoryId::mId_GfxAdapter));
    if (pixels == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for the %ux%u frame dump", m_screenWidth, m_screenHeight);
        return false;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(m_screenWidth), static_cast<GLsizei>(m_screenHeight), GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    const GLenum error = glGetError();
    bool written = false;
    if (error != GL_NO_ERROR)
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: reading the frame back failed (GL error 0x%x)", error);
    else
        written = PngWriter::writeRGB(m_frameDumpPath.cStr(), pixels, m_screenWidth, m_screenHeight);
    Memory::free(pixels);
    return written;
}
} // namespace ZOR
