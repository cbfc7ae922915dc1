#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"

#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/RenderPass.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_shader.h"
#include "platform/image/PngWriter.h"

#include <EGL/egl.h>

namespace ZOR
{
i32 gDefaultFrameBuffer = 0;

GFXAdapter_OpenGLES2::GFXAdapter_OpenGLES2()
{
    // Feature switches of this platform (depth injection stays on).
    m_useLightingBuffers = false;
    m_usePostEffectBuffers = true;
    m_useFluidBuffers = false;
    // Texture unit changes reach the state-dirty word that the program flush reads.
    m_textureUnits.setDirtyWord(&m_stateDirty);
}

bool GFXAdapter_OpenGLES2::loadCoreShaders()
{
    // Rendering is not locked on this platform; the GPU finishes its work first.
    syncGPU();
    return GFXAdapter_Common<GFXAdapter_OpenGLES2>::loadCoreShaders();
}

void GFXAdapter_OpenGLES2::releaseCoreShaders()
{
    GFXAdapter_Common<GFXAdapter_OpenGLES2>::releaseCoreShaders();
    // The programs go with their shaders (GL may reuse the shader names).
    releasePrograms();
}

void GFXAdapter_OpenGLES2::setBackground()
{
    if (!m_inForeground)
        return;
    m_vertexBufferManager.deleteDynamicRingVB();
    // The cached frame buffers go with the buffers they name.
    releaseRenderBuffers();
    freeCaptureBuffer();
    releaseGenericTextures();
    releaseCoreShaders();
    // What GL had bound may go with the context.
    forgetBufferBindings();
    m_inForeground = false;
}

void GFXAdapter_OpenGLES2::setForeground()
{
    if (m_inForeground)
        return;
    forgetBufferBindings();
    if (!loadCoreShaders())
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: not every core shader group loaded");
    createRenderBuffers();
    m_vertexBufferManager.createDynamicRingVB(DynamicRingVBSize, DynamicRingVBCount);
    allocateCaptureBuffer();
    createGenericTextures();
    m_inForeground = true;
}

bool GFXAdapter_OpenGLES2::createDevice(bool, void* window)
{
    m_window = window;
    return true;
}

void GFXAdapter_OpenGLES2::destroyResources()
{
    m_vertexBufferManager.deleteDynamicRingVB();
    releaseRenderBuffers();
    releaseScreenshotTexture();
    freeCaptureBuffer();
    GFXAdapter::destroyResources();
}

bool GFXAdapter_OpenGLES2::resetDevice()
{
    if (!m_initialized)
        return true;
    // The resolution being set is not yet the screen size when this runs.
    const u32 width = m_resolutionWidth != 0 ? m_resolutionWidth : m_screenWidth;
    const u32 height = m_resolutionHeight != 0 ? m_resolutionHeight : m_screenHeight;
    forgetBufferBindings();
    createRenderBuffers(width, height);
    return true;
}

bool GFXAdapter_OpenGLES2::waitPreviousGPUframeEnd(u32)
{
    return true;
}

GFXAdapter_OpenGLES2::PlatformTexture::~PlatformTexture()
{
    Memory::free(m_pendingPixels);
}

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
    m_initialized = true;
    // Nothing is known of what the context has bound.
    forgetBufferBindings();
    // The texture extensions first: preInitDriver creates the generic textures.
    initTextureSupport();
    preInitDriver();
    if (m_screenWidth == 0 || m_screenHeight == 0)
    {
        // The render buffer's size is the screen's until a resolution is set.
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gDefaultFrameBuffer));
        GLint viewport[4] = {0, 0, 0, 0};
        gGL.glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] > 0 && viewport[3] > 0)
            setResolution(static_cast<u32>(viewport[2]), static_cast<u32>(viewport[3]), false);
    }
    setCurrentTargetSize(m_screenWidth, m_screenHeight);
    // The skinning palette is sized before the shaders that hold it compile.
    GLint vectors = 0;
    gGL.glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &vectors);
    m_vertexUniformVectors = vectors > 0 ? static_cast<u32>(vectors) : 128u;
    if (m_vertexUniformVectorLimit != 0 && m_vertexUniformVectorLimit < m_vertexUniformVectors)
        m_vertexUniformVectors = m_vertexUniformVectorLimit;
    m_skinningPaletteSize = skinningPaletteSizeFor(m_vertexUniformVectors);
    m_patchesPerDraw = patchesPerDrawFor(m_vertexUniformVectors, PatchRegisters, PatchesPerBuffer);
    m_bezierPatchesPerDraw = patchesPerDrawFor(m_vertexUniformVectors, BezierPatchRegisters, BezierPatchesPerBuffer);
    if (!loadCoreShaders())
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: not every core shader group loaded");
    invalidateSamplers();
    SetDefaultSettings();
    createRenderBuffers();
    m_vertexBufferManager.createDynamicRingVB(DynamicRingVBSize, DynamicRingVBCount);
    // The sent copy may hold anything GL did not see: send it out once.
    sendDepthStencil(true);
    postInitDriver();
    allocateCaptureBuffer();
    const GLubyte* renderer = gGL.glGetString(GL_RENDERER);
    ZOR_LOG_INFO("GFXAdapter_OpenGLES2: %s, screen %ux%u, %u vertex uniform vectors (%u bones a skinned draw, "
                 "%u patches and %u Bezier patches a patch draw)",
                 renderer ? reinterpret_cast<const char*>(renderer) : "?", m_screenWidth, m_screenHeight,
                 m_vertexUniformVectors, m_skinningPaletteSize, m_patchesPerDraw, m_bezierPatchesPerDraw);
    m_inForeground = true;
    return true;
}

void GFXAdapter_OpenGLES2::destroy()
{
    // Work other threads queued still runs while GL is ours; queued uploads
    // are freed unused.
    if (m_initialized)
    {
        // Delayed buffer removals are carried out while their GL names can
        // still be deleted, then this adapter's queues (the frame-start
        // flush serves the instance).
        m_vertexBufferManager.flushDelayedRemovals();
        flushPendingTextures();
        flushPendingBuffers();
    }
    releasePendingTextures();
    clearFrameBufferHashTable();
    releaseRenderBuffers();
    freeCaptureBuffer();
    m_vertexBufferManager.deleteDynamicRingVB();
    releasePrograms();
    m_initialized = false;
    m_inForeground = false;
    GFXAdapter::destroy();
}

void GFXAdapter_OpenGLES2::clear(u32 buffers, f32 r, f32 g, f32 b, f32 a)
{
    if (!m_initialized || buffers == 0)
        return;
    GLbitfield mask = 0;
    if (buffers & GFX_CLEAR_COLOR)
    {
        gGL.glClearColor(r, g, b, a);
        // Colour clears write alpha too: with the default red-green-blue mask
        // the last frame's alpha would survive the clear, and the blend modes
        // that read destination alpha would see it.
        colorMask(DrawCallStateCache::ColorWrite_RGBA);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (buffers & GFX_CLEAR_ZBUFFER)
    {
        gGL.glDepthMask(GL_TRUE);
        gGL.glClearDepthf(1.0f);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (buffers & GFX_CLEAR_STENCIL)
    {
        gGL.glDisable(GL_STENCIL_TEST);
        gGL.glStencilMask(0xFFu);
        gGL.glClearStencil(0);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask != 0)
        gGL.glClear(mask);
    // The direct calls above changed GL behind the cache.
    sendDepthStencil(true);
    colorMask(DrawCallStateCache::ColorWrite_RGB);
}

void GFXAdapter_OpenGLES2::beginDisplay(f32 dt)
{
    GFXAdapter::beginDisplay(dt);
    if (!m_initialized)
        return;
    invalidateSamplers();
    // Whatever ran between frames (the shell's present, other GL users of
    // the context) may have bound other buffers and arrays.
    forgetBufferBindings();
    // The frame starts unclipped; the scissor that a smaller viewport needs
    // comes back with the next viewport, even one equal to the last.
    setScissorTest(false);
    m_lastViewportX = Unknown;
    m_lastViewportY = Unknown;
    m_lastViewportWidth = Unknown;
    m_lastViewportHeight = Unknown;
}

namespace
{
// Depth and stencil are cleared for every view; a viewport user-interface
// view keeps the colour of the views drawn before it.
constexpr u32 UserInterfaceViewType = 2;

u32 viewClearFlags(const View& view)
{
    u32 flags = GFXAdapter::GFX_CLEAR_ZBUFFER | GFXAdapter::GFX_CLEAR_STENCIL;
    if (view.getViewType() != UserInterfaceViewType)
        flags |= GFXAdapter::GFX_CLEAR_COLOR;
    return flags;
}
} // namespace

void GFXAdapter_OpenGLES2::beginSceneRendering(View& view)
{
    if (!m_initialized)
        return;
    setRenderTargetForPass(GFX_ZLIST_PASS_REGULAR, false);
    const Color& colour = m_currentClearColor;
    clear(viewClearFlags(view), colour.m_r, colour.m_g, colour.m_b, 0.0f);
}

void GFXAdapter_OpenGLES2::beginViewportRendering(View& view)
{
    view.computeViewport();
    const u32 width = view.getViewportWidth();
    const u32 height = view.getViewportHeight();
    if (!m_initialized)
        return;
    updateRenderBuffers();
    // The viewport clips the clear: a view smaller than the screen turns the
    // scissor test on with the same rectangle.
    setupViewport(static_cast<i32>(view.getViewportX()), static_cast<i32>(view.getViewportY()), static_cast<i32>(width),
                  static_cast<i32>(height));
    const Color& colour = m_currentClearColor;
    clear(viewClearFlags(view), colour.m_r, colour.m_g, colour.m_b, colour.m_a);
    updateShaderScreenDimension(static_cast<u32>(m_viewport2D[2]), static_cast<u32>(m_viewport2D[3]));
}

void GFXAdapter_OpenGLES2::setCurrentTargetSize(u32 width, u32 height)
{
    m_currentTargetWidth = width;
    m_currentTargetHeight = height;
}

void GFXAdapter_OpenGLES2::colorMask(u8 mask)
{
    const u8 bits = static_cast<u8>(mask & 0x0Fu);
    if (bits == m_colorMaskCache)
        return;
    gGL.glColorMask((bits & 1u) ? GL_TRUE : GL_FALSE, (bits & 2u) ? GL_TRUE : GL_FALSE,
                    (bits & 4u) ? GL_TRUE : GL_FALSE, (bits & 8u) ? GL_TRUE : GL_FALSE);
    m_colorMaskCache = bits;
}

void GFXAdapter_OpenGLES2::setAlphaBlend(GFX_BLENDMODE blend, GFX_ALPHAMASK alphaMask)
{
    m_renderStates.SetBlendControl(BlendControl::fromMode(blend, alphaMask), false);
}

void GFXAdapter_OpenGLES2::updateAlphaTestThreshold()
{
    // No fixed-function alpha test in GL ES 2: the pixel shaders discard
    // below this threshold.
    m_alphaTestThreshold = m_alphaTestEnable ? m_alphaRef : 0.0f;
}

void GFXAdapter_OpenGLES2::setAlphaTest(bool enable)
{
    m_alphaTestEnable = enable;
    updateAlphaTestThreshold();
}

void GFXAdapter_OpenGLES2::setAlphaRef(i32 reference)
{
    m_alphaRef = static_cast<f32>(reference) / 255.0f;
    updateAlphaTestThreshold();
}

void GFXAdapter_OpenGLES2::depthTest(u32 test)
{
    m_requestedDepthStencil.m_depthTest = test != 0;
    sendDepthStencil(false);
}

void GFXAdapter_OpenGLES2::depthMask(u32 write)
{
    m_requestedDepthStencil.m_depthWrite = write != 0;
    sendDepthStencil(false);
}

void GFXAdapter_OpenGLES2::depthFunc(u32 func)
{
    m_requestedDepthStencil.m_depthFunc = func;
    sendDepthStencil(false);
}

void GFXAdapter_OpenGLES2::depthSet(u32 test, u32 write)
{
    m_requestedDepthStencil.m_depthTest = test != 0;
    m_requestedDepthStencil.m_depthWrite = write != 0;
    sendDepthStencil(false);
}

void GFXAdapter_OpenGLES2::depthSet(u32 test, u32 write, f32, f32)
{
    depthSet(test, write);
}

void GFXAdapter_OpenGLES2::depthSet(u32 test, u32 write, u32 func, f32, f32)
{
    m_requestedDepthStencil.m_depthFunc = func;
    depthSet(test, write);
}

void GFXAdapter_OpenGLES2::depthBias(f32, f32) {}

void GFXAdapter_OpenGLES2::depthStencil(bool enable, GFX_CMPFUNC func, GFX_STENCILFUNC passOp,
                                        GFX_STENCILFUNC depthFailOp, GFX_STENCILFUNC failOp, u8 ref, u8 readMask,
                                        u8 writeMask)
{
    DepthStencilControl& control = m_requestedDepthStencil;
    control.m_stencilTest = enable;
    control.m_stencilFunc = GLStateMapping::compareFunction(func);
    control.m_stencilPassOp = GLStateMapping::stencilOperation(passOp);
    control.m_stencilDepthFailOp = GLStateMapping::stencilOperation(depthFailOp);
    control.m_stencilFailOp = GLStateMapping::stencilOperation(failOp);
    control.m_stencilRef = ref;
    control.m_stencilReadMask = readMask;
    control.m_stencilWriteMask = writeMask;
    sendDepthStencil(false);
}

void GFXAdapter_OpenGLES2::setCullMode(GFX_CULLMODE mode)
{
    const u32 face = GLStateMapping::cullFace(mode);
    if (face != m_rasterizeControl.m_cullFace)
    {
        m_rasterizeControl.m_cullFace = face;
        m_rasterizeControl.m_dirty = true;
    }
    m_rasterizeControl.sendRasterizeControl();
}

void GFXAdapter_OpenGLES2::setFillMode(GFX_FILLMODE) {}

void GFXAdapter_OpenGLES2::SetDrawCallState(DrawCallStateCache& state, u32 groups, bool force)
{
    if (groups == 0)
        return;
    if (force || (groups & DrawCallStateCache::Group_ColorWrite))
        colorMask(state.m_colorWriteMask);
    if (force || (groups & (DrawCallStateCache::Group_Blend | DrawCallStateCache::Group_BlendAlpha)))
        setAlphaBlend(state.m_blendMode, state.m_alphaMaskMode);
    if (force || (groups & DrawCallStateCache::Group_AlphaTest))
    {
        m_alphaTestEnable = state.m_alphaTestEnable;
        m_alphaRef = static_cast<f32>(state.m_alphaRef) / 255.0f;
        updateAlphaTestThreshold();
    }
    if (force || (groups & DrawCallStateCache::Group_Depth))
    {
        m_requestedDepthStencil.m_depthFunc = state.m_depthFunc;
        depthSet(state.m_depthTestEnable, state.m_depthWriteEnable);
    }
    if (force || (groups & DrawCallStateCache::Group_Stencil))
        depthStencil(state.m_stencilEnable, state.m_stencilFunc, state.m_stencilPassOp, state.m_stencilDepthFailOp,
                     state.m_stencilFailOp, state.m_stencilRef, state.m_stencilReadMask, state.m_stencilWriteMask);
    if (force || (groups & DrawCallStateCache::Group_Cull))
        setCullMode(state.m_cullMode);
}

void GFXAdapter_OpenGLES2::applyDrawCallState(DrawCallStateCache& state, DrawCallStateCache& saved, bool force)
{
    SetDrawCallState(state, state.m_setGroups, force);
    if (!force)
        SetDrawCallState(saved, saved.neededStateRestore(), false);
}

void GFXAdapter_OpenGLES2::restoreDrawCallState(DrawCallStateCache& state, DrawCallStateCache& saved, bool)
{
    SetDrawCallState(saved, state.m_setGroups, false);
}

void GFXAdapter_OpenGLES2::setScissorTest(bool enable)
{
    const u32 wanted = enable ? 1u : 0u;
    if (m_scissorTestEnabled == wanted)
        return;
    if (enable)
        gGL.glEnable(GL_SCISSOR_TEST);
    else
        gGL.glDisable(GL_SCISSOR_TEST);
    m_scissorTestEnabled = wanted;
}

void GFXAdapter_OpenGLES2::setupViewport(i32 x, i32 y, i32 width, i32 height)
{
    GFX_RECT rect;
    rect.left = x;
    rect.top = y;
    rect.right = x + width;
    rect.bottom = y + height;
    setupViewport(&rect);
}

void GFXAdapter_OpenGLES2::setupViewport(const GFX_RECT* rect)
{
    if (rect == nullptr)
        return;
    // Differences taken modulo 2^32: an inverted rectangle keeps its negative
    // size (GL refuses it and keeps its viewport), and no edge overflows.
    const i32 width = static_cast<i32>(static_cast<u32>(rect->right) - static_cast<u32>(rect->left));
    const i32 height = static_cast<i32>(static_cast<u32>(rect->bottom) - static_cast<u32>(rect->top));
    m_currentViewport.m_x = rect->left;
    m_currentViewport.m_y = rect->top;
    m_currentViewport.m_width = width;
    m_currentViewport.m_height = height;
    m_currentViewport.m_minZ = 0.0f;
    m_currentViewport.m_maxZ = 1.0f;
    if (m_currentPass == GFX_ZLIST_PASS_REGULAR)
    {
        m_regularPassViewport = m_currentViewport;
        m_regularPassViewportSaved = true;
    }

    // GL counts rows from the bottom of the bound target.
    const i64 targetHeight = m_currentTargetHeight;
    const i32 glY = rect->bottom < targetHeight ? static_cast<i32>(targetHeight - rect->bottom) : 0;
    const u32 x = static_cast<u32>(rect->left);
    const u32 y = static_cast<u32>(glY);
    const u32 w = static_cast<u32>(width);
    const u32 h = static_cast<u32>(height);
    if (x == m_lastViewportX && y == m_lastViewportY && w == m_lastViewportWidth && h == m_lastViewportHeight)
        return;
    gGL.glViewport(rect->left, glY, width, height);
    if (w != m_screenWidth || h != m_screenHeight)
    {
        setScissorTest(true);
        gGL.glScissor(rect->left, glY, width, height);
    }
    else
    {
        setScissorTest(false);
    }
    m_lastViewportX = x;
    m_lastViewportY = y;
    m_lastViewportWidth = w;
    m_lastViewportHeight = h;
}

void GFXAdapter_OpenGLES2::getViewport(GFX_Viewport& viewport)
{
    viewport = m_currentViewport;
}

void GFXAdapter_OpenGLES2::setScissorRect(GFX_RECT* rect)
{
    if (rect == nullptr)
    {
        setScissorTest(false);
        return;
    }
    setScissorTest(true);
    // Flipped against the screen height, not the bound target's.
    gGL.glScissor(rect->left, static_cast<GLint>(m_screenHeight) - rect->bottom, rect->right - rect->left,
                  rect->bottom - rect->top);
}

void GFXAdapter_OpenGLES2::GL_activeTexture(u32 unit)
{
    if (unit == m_activeTextureUnit)
        return;
    gGL.glActiveTexture(GL_TEXTURE0 + unit);
    m_activeTextureUnit = unit;
}

void GFXAdapter_OpenGLES2::SetDefaultSettings()
{
    // Every unit: linear filters, wraps clamped to the edge.
    m_textureUnits.setDefaults();
    resetShaderSelection();
    if (m_rasterizeControl.m_frontFace != GL_CW)
    {
        m_rasterizeControl.m_frontFace = GL_CW;
        m_rasterizeControl.m_dirty = true;
    }
    if (m_rasterizeControl.m_cullFace != 0)
    {
        m_rasterizeControl.m_cullFace = 0;
        m_rasterizeControl.m_dirty = true;
    }
    m_rasterizeControl.sendRasterizeControl();

    // The default primitive parameters and the default material.
    const RenderPassContext pass;
    setGFXPrimitiveParameters(&GFXPrimitiveParam::ms_default, pass);
    const PrimitiveContext primitive(&pass, &GFXPrimitiveParam::ms_default);
    DrawCallContext drawCall(&primitive);
    setGfxMatDefault(drawCall);

    // The default draw-call state: red, green and blue writes, alpha blend,
    // no alpha test (reference 1), depth test without writes at less-equal,
    // stencil off, no culling.
    DrawCallStateCache defaults;
    SetDrawCallState(defaults, DrawCallStateCache::Group_All, true);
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
    // The scene buffer goes to the screen at full size, replacing it.
    RenderPassContext ctx;
    CopySurface(ctx, nullptr, getRenderBuffer(0), GFX_BLEND_COPY, false, 1.0f);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gDefaultFrameBuffer));
    gGL.glFinish();
    if (!m_frameDumpPath.isEmpty() && dumpFrame())
        ++m_dumpCount;
}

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
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(0, 0, static_cast<GLsizei>(m_screenWidth), static_cast<GLsizei>(m_screenHeight), GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels);
    const GLenum error = gGL.glGetError();
    bool written = false;
    if (error != GL_NO_ERROR)
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: reading the frame back failed (GL error 0x%x)", error);
    else
        written = PngWriter::writeRGB(m_frameDumpPath.cStr(), pixels, m_screenWidth, m_screenHeight);
    Memory::free(pixels);
    return written;
}
} // namespace ZOR
