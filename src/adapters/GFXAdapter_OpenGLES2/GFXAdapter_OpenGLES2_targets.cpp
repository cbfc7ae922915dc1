// Render targets of the OpenGL ES 2 adapter: the off-screen colour and depth
// buffers and their slot table, the frame-buffer cache, the binding of a
// pass's target, engine render targets, the scene copy and the screen
// transitions drawn from it, and the screenshot capture.

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/View.h"
#include "engine/resources/ResourceManager.h"

#include <GLES2/gl2ext.h>

#include <cstring>

namespace ZOR
{
namespace
{
// The capture buffer's memory category.
constexpr MemoryId::ZOR_ALLOCATOR_IDS CaptureBufferCategory = static_cast<MemoryId::ZOR_ALLOCATOR_IDS>(59);
constexpr MemoryId::ZOR_ALLOCATOR_IDS FrameBufferNodeCategory = MemoryId::mId_RBTree;

// An RGBA8 texture with linear filters and clamped edges, left bound.
u32 createColorTexture(u32 width, u32 height)
{
    GLuint name = 0;
    gGL.glGenTextures(1, &name);
    gGL.glBindTexture(GL_TEXTURE_2D, name);
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

void deleteFrameBufferName(u32 name)
{
    const GLuint glName = name;
    gGL.glDeleteFramebuffers(1, &glName);
}

u8 averageByte(u32 sum, u32 count)
{
    return static_cast<u8>(count != 0 ? sum / count : 0);
}
} // namespace

// ---- Buffers ----

void GFXAdapter_OpenGLES2::TextureBuffer::Init(u32 width, u32 height, bool)
{
    Release();
    m_width = width;
    m_height = height;
    m_glName = createColorTexture(width, height);
    m_platformTexture.m_glName = m_glName;
    m_platformTexture.m_wrapName = 0;
}

void GFXAdapter_OpenGLES2::TextureBuffer::Release()
{
    if (m_glName != 0)
    {
        const GLuint name = m_glName;
        gGL.glDeleteTextures(1, &name);
    }
    m_glName = 0;
    m_platformTexture.m_glName = 0;
    m_width = 0;
    m_height = 0;
}

void GFXAdapter_OpenGLES2::DepthBuffer::Init(u32 width, u32 height)
{
    Release();
    m_width = width;
    m_height = height;
    GLuint name = 0;
    gGL.glGenRenderbuffers(1, &name);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, name);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, static_cast<GLsizei>(width),
                              static_cast<GLsizei>(height));
    m_glName = name;
    m_platformTexture.m_glName = name;
    m_platformTexture.m_wrapName = 0;
}

void GFXAdapter_OpenGLES2::DepthBuffer::Release()
{
    if (m_glName != 0)
    {
        const GLuint name = m_glName;
        gGL.glDeleteRenderbuffers(1, &name);
    }
    m_glName = 0;
    m_platformTexture.m_glName = 0;
    m_width = 0;
    m_height = 0;
}

GFXAdapter_OpenGLES2::RenderTarget_GLES2::RenderTarget_GLES2(const RenderTargetInfo& info)
    : m_width(info.m_width), m_height(info.m_height), m_info(info)
{
    m_glName = createColorTexture(info.m_width, info.m_height);
    m_createdName = m_glName;
}

GFXAdapter_OpenGLES2::RenderTarget_GLES2::~RenderTarget_GLES2()
{
    if (m_owner != nullptr && m_owner == GFXAdapter::getptr())
        m_owner->removeFrameBuffersOfColour(m_createdName);
    if (m_glName != 0)
    {
        if (m_owner != nullptr && m_owner == GFXAdapter::getptr())
            m_owner->forgetTextureBindings();
        const GLuint name = m_glName;
        gGL.glDeleteTextures(1, &name);
        m_glName = 0;
    }
}

void GFXAdapter_OpenGLES2::createRenderBuffers()
{
    createRenderBuffers(m_screenWidth, m_screenHeight);
}

void GFXAdapter_OpenGLES2::createRenderBuffers(u32 width, u32 height)
{
    // Buffers made again replace the old ones, and the frame buffers cached
    // for them would name deleted (and possibly reused) GL names.
    releaseRenderBuffers(false);
    for (u32 slot = 0; slot < RenderBufferCount; ++slot)
        m_renderBuffers[slot] = &m_colorBuffers[slot];
    m_mainDepthBuffer = &m_depthBuffers[0];
    m_secondDepthBuffer = &m_depthBuffers[1];
    if (width == 0 || height == 0)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no render buffers for a %ux%u screen", width, height);
        return;
    }
    const u32 halfWidth = width >> 1;
    const u32 halfHeight = height >> 1;
    m_colorBuffers[0].Init(width, height, false);
    m_depthBuffers[0].Init(width, height);
    if (m_usePostEffectBuffers)
    {
        m_colorBuffers[1].Init(width, height, false);
        m_colorBuffers[2].Init(halfWidth, halfHeight, false);
        m_colorBuffers[3].Init(halfWidth, halfHeight, false);
        m_colorBuffers[4].Init(halfWidth, halfHeight, false);
    }
    if (m_useLightingBuffers)
    {
        m_colorBuffers[5].Init(width >> 2, height >> 2, false);
        m_colorBuffers[6].Init(width >> 2, height >> 2, false);
    }
    if (m_useFluidBuffers && m_usePostEffectBuffers)
    {
        m_colorBuffers[10].Init((width / 2 + 15) & ~15u, (height / 2 + 15) & ~15u, false);
        m_colorBuffers[11].Init((width / 8 + 15) & ~15u, (height / 8 + 15) & ~15u, false);
    }
    // The scene copy of the screen transitions takes a full copy of slot 0;
    // the reflection passes draw into slot 4 with a depth and stencil buffer
    // of its size.
    m_colorBuffers[SceneCopySlot].Init(width, height, false);
    m_depthBuffers[1].Init(halfWidth, halfHeight);

    // The texture binds above went behind the texture-unit states.
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    forgetTextureBindings();
    markStateDirty(DirtyTextureUnits);
}

void GFXAdapter_OpenGLES2::releaseRenderBuffers(bool)
{
    bool any = m_frameBuffers.m_count != 0;
    for (const TextureBuffer& buffer : m_colorBuffers)
        any = any || buffer.m_glName != 0;
    for (const DepthBuffer& buffer : m_depthBuffers)
        any = any || buffer.m_glName != 0;
    if (!any)
        return;
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    forgetTextureBindings();
    markStateDirty(DirtyTextureUnits);
    // A deleted frame buffer that is bound leaves GL on frame buffer 0: the
    // screen is bound first.
    setRenderBuffers(nullptr, nullptr);
    clearFrameBufferHashTable();
    for (TextureBuffer& buffer : m_colorBuffers)
        buffer.Release();
    for (DepthBuffer& buffer : m_depthBuffers)
        buffer.Release();
}

void GFXAdapter_OpenGLES2::updateRenderBuffers()
{
    for (u32 slot = 0; slot < RenderBufferCount; ++slot)
        m_renderBuffers[slot] = &m_colorBuffers[slot];
    m_mainDepthBuffer = &m_depthBuffers[0];
    m_secondDepthBuffer = &m_depthBuffers[1];
    setRenderBuffers(m_renderBuffers[0], m_mainDepthBuffer);
}

// ---- Frame-buffer cache ----

GFXAdapter_OpenGLES2::FrameBufferCache::~FrameBufferCache()
{
    clear(nullptr);
}

u32 GFXAdapter_OpenGLES2::FrameBufferCache::find(u64 key) const
{
    for (const Node* node = m_buckets[key % FrameBufferBucketCount]; node != nullptr; node = node->m_next)
    {
        if (node->m_key == key)
            return node->m_glName;
    }
    return 0;
}

bool GFXAdapter_OpenGLES2::FrameBufferCache::insert(u64 key, u32 glName)
{
    Node* node = new (FrameBufferNodeCategory) Node;
    if (node == nullptr)
        return false;
    Node*& bucket = m_buckets[key % FrameBufferBucketCount];
    node->m_key = key;
    node->m_glName = glName;
    node->m_next = bucket;
    bucket = node;
    ++m_count;
    return true;
}

void GFXAdapter_OpenGLES2::FrameBufferCache::clear(void (*deleteName)(u32))
{
    for (Node*& bucket : m_buckets)
    {
        while (bucket != nullptr)
        {
            Node* node = bucket;
            bucket = node->m_next;
            if (deleteName != nullptr)
                deleteName(node->m_glName);
            delete node;
        }
    }
    m_count = 0;
}

u32 GFXAdapter_OpenGLES2::FrameBufferCache::removeColour(u32 colourName, void (*deleteName)(u32))
{
    u32 removed = 0;
    for (Node*& bucket : m_buckets)
    {
        Node** link = &bucket;
        while (*link != nullptr)
        {
            Node* node = *link;
            if (static_cast<u32>(node->m_key >> 32) != colourName)
            {
                link = &node->m_next;
                continue;
            }
            *link = node->m_next;
            if (deleteName != nullptr)
                deleteName(node->m_glName);
            delete node;
            --m_count;
            ++removed;
        }
    }
    return removed;
}

void GFXAdapter_OpenGLES2::clearFrameBufferHashTable()
{
    m_frameBuffers.clear(&deleteFrameBufferName);
}

void GFXAdapter_OpenGLES2::removeFrameBuffersOfColour(u32 colourName)
{
    if (colourName != 0)
        m_frameBuffers.removeColour(colourName, &deleteFrameBufferName);
}

void GFXAdapter_OpenGLES2::bindFrameBuffer(u32 colourName, u32 depthName)
{
    const u64 key = (u64(colourName) << 32) | depthName;
    if (const u32 cached = m_frameBuffers.find(key))
    {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, cached);
        return;
    }
    GLuint name = 0;
    gGL.glGenFramebuffers(1, &name);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, name);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourName, 0);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, depthName);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthName);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthName);
    // Checked once, when made: an unallocated slot or a missing attachment
    // gives a frame buffer that draws nothing.
    const GLenum status = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: frame buffer of colour %u and depth %u is incomplete (0x%x)", colourName,
                        depthName, status);
    if (!m_frameBuffers.insert(key, name))
    {
        // Not cached: the next binding makes another one, so this one goes
        // once it is no longer needed (deleting a bound frame buffer unbinds
        // it, so it stays alive until replaced).
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory to cache frame buffer %u", name);
    }
}

void GFXAdapter_OpenGLES2::setRenderBuffers(TextureBuffer* colour, DepthBuffer* depth)
{
    m_currentColorBuffer = colour;
    m_currentDepthBuffer = depth;
    if (!m_initialized)
        return;
    if (colour == nullptr)
    {
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(gDefaultFrameBuffer));
        m_currentColorBuffer = nullptr;
        m_currentDepthBuffer = nullptr;
        setCurrentTargetSize(m_screenWidth, m_screenHeight);
        return;
    }
    setCurrentTargetSize(colour->m_width, colour->m_height);
    // GL ES 2 needs every attachment of a frame buffer at one size: a depth
    // buffer of another size is left out (the refraction pass into slot 4
    // tests no depth).
    u32 depthName = 0;
    if (depth != nullptr && depth->m_width == colour->m_width && depth->m_height == colour->m_height)
        depthName = depth->m_glName;
    bindFrameBuffer(colour->m_glName, depthName);
}

// ---- Passes ----

void GFXAdapter_OpenGLES2::setRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass, bool)
{
    m_currentPass = pass;
    if (!m_initialized)
        return;
    forgetBufferBindings();
    if (pass == GFX_ZLIST_PASS_REGULAR && m_screenshotModeName != nullptr)
        setupViewport(0, 0, static_cast<i32>(m_screenWidth), static_cast<i32>(m_screenHeight));

    u32 slot = 0;
    DepthBuffer* depth = m_mainDepthBuffer;
    switch (pass)
    {
    case GFX_ZLIST_PASS_FRONT_LIGHT:
        slot = m_frontLightSelector == 0 ? 5u : (m_frontLightSelector == 1 ? 7u : 9u);
        depth = nullptr;
        break;
    case GFX_ZLIST_PASS_BACK_LIGHT:
        slot = m_backLightSelector == 0 ? 6u : (m_backLightSelector == 1 ? 8u : 9u);
        depth = nullptr;
        break;
    case GFX_ZLIST_PASS_REFRACTION:
        slot = 4;
        break;
    case GFX_ZLIST_PASS_REFLECTION_PREPASS:
    case GFX_ZLIST_PASS_REFLECTION:
        slot = 4;
        depth = m_secondDepthBuffer;
        break;
    case GFX_ZLIST_PASS_FLUID:
        slot = 11;
        depth = nullptr;
        break;
    default:
        break;
    }
    TextureBuffer* colour = m_renderBuffers[slot] != nullptr ? m_renderBuffers[slot] : &m_colorBuffers[slot];
    setRenderBuffers(colour, depth);

    GFX_Viewport viewport = getRegularPassViewport();
    if (!m_regularPassViewportSaved)
    {
        viewport.m_x = 0;
        viewport.m_y = 0;
        viewport.m_width = m_currentTargetWidth;
        viewport.m_height = m_currentTargetHeight;
    }
    setupViewport(static_cast<i32>(viewport.m_x), static_cast<i32>(viewport.m_y), static_cast<i32>(viewport.m_width),
                  static_cast<i32>(viewport.m_height));
}

void GFXAdapter_OpenGLES2::resolveRenderTargetForPass(GFX_ZLIST_PASS_TYPE) {}

GFXAdapter_OpenGLES2::TextureBuffer* GFXAdapter_OpenGLES2::getFrontLightBuffer(eLightTexBuffer buffer) const
{
    return m_renderBuffers[buffer == LIGHT_BFR_FULL ? 5 : 7];
}

GFXAdapter_OpenGLES2::TextureBuffer* GFXAdapter_OpenGLES2::getBackLightBuffer(eLightTexBuffer buffer) const
{
    return m_renderBuffers[buffer == LIGHT_BFR_FULL ? 6 : 8];
}

// ---- Engine render targets ----

RenderTarget* GFXAdapter_OpenGLES2::createRenderTarget(RenderTargetInfo& info)
{
    RenderTarget* target = new (MemoryId::mId_Texture) RenderTarget(info);
    if (target == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for a %ux%u render target", info.m_width, info.m_height);
        return nullptr;
    }
    if (!m_initialized)
    {
        // No GL context yet: the target exists without a device texture.
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: render target created before the device");
        return target;
    }
    RenderTarget_GLES2* platform = new (MemoryId::mId_Texture) RenderTarget_GLES2(info);
    if (platform == nullptr)
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for the GL side of a render target");
    else
        platform->m_owner = this;
    target->setPlatformTexture(platform);
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    forgetTextureBindings();
    markStateDirty(DirtyTextureUnits);
    return target;
}

void GFXAdapter_OpenGLES2::setRenderContext(RenderContext& context)
{
    if (!m_initialized)
        return;
    forgetBufferBindings();
    const RenderTarget* target = context.m_colorTarget;
    const PlatformTexture* platform =
        target != nullptr ? static_cast<const PlatformTexture*>(target->getPlatformTexture()) : nullptr;
    if (platform == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: render context without a colour texture");
        return;
    }
    m_currentColorBuffer = nullptr;
    m_currentDepthBuffer = nullptr;
    bindFrameBuffer(platform->m_glName, 0);
    const u32 width = target->getWidth();
    const u32 height = target->getHeight();
    setCurrentTargetSize(width, height);
    setupViewport(0, 0, static_cast<i32>(width), static_cast<i32>(height));
}

void GFXAdapter_OpenGLES2::prepareLockableRTAccess(RenderTarget*) {}
void GFXAdapter_OpenGLES2::lockRenderTarget(RenderTarget*, LOCKED_TEXTURE*) {}
void GFXAdapter_OpenGLES2::unlockRenderTarget(RenderTarget*) {}

// ---- Scene copy and screen transitions ----

u32 GFXAdapter_OpenGLES2::packColor(f32 r, f32 g, f32 b, f32 a)
{
    const auto channel = [](f32 v) -> u32
    {
        const f32 scaled = v * 256.0f;
        if (!(scaled > 0.0f))
            return 0;
        return scaled >= 255.0f ? 255u : static_cast<u32>(scaled);
    };
    return channel(r) | (channel(g) << 8) | (channel(b) << 16) | (channel(a) << 24);
}

void GFXAdapter_OpenGLES2::copyScene()
{
    if (!m_initialized)
        return;
    TextureBuffer* copy = m_renderBuffers[SceneCopySlot];
    TextureBuffer* scene = m_renderBuffers[0];
    if (copy == nullptr || scene == nullptr || copy->m_glName == 0)
    {
        ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: no scene-copy buffer to copy the scene into");
        return;
    }
    RenderPassContext passContext;
    CopySurface(passContext, copy, scene, GFX_BLEND_COPY, false, 1.0f);

    m_worldViewProj.push();
    const f32 width = static_cast<f32>(copy->m_width);
    const f32 height = static_cast<f32>(copy->m_height);
    setOrthoView(0.0f, width, 0.0f, height);
    setRenderBuffers(copy, m_currentDepthBuffer);
    setupViewport(0, 0, static_cast<i32>(copy->m_width), static_cast<i32>(copy->m_height));
    resetShaderSelection();
    PrimitiveContext primitive(&passContext, nullptr);
    DrawCallContext drawCall(&primitive);
    setGfxMatDefault(drawCall);
    // The copy keeps its colour and becomes opaque: white written to alpha only.
    DrawCallStateCache& state = drawCall.m_stateCache;
    state.m_blendMode = GFX_BLEND_COPY;
    state.m_alphaMaskMode = GFX_ALPHAMASK_ADDALPHA;
    state.setColorWriteBits(DrawCallStateCache::ColorWrite_Alpha);
    state.m_depthTestEnable = false;
    state.m_setGroups |= DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_Blend |
                         DrawCallStateCache::Group_BlendAlpha | DrawCallStateCache::Group_Depth;
    drawScreenQuad(drawCall, 0.0f, 0.0f, width, height, 0.0f, 0xFFFFFFFFu, true);

    if (View::m_currentView != nullptr)
        View::m_currentView->apply();
    m_worldViewProj.pop();
}

void GFXAdapter_OpenGLES2::drawScreenTransition(f32 t)
{
    if (!m_initialized)
        return;
    TextureBuffer* copy = m_renderBuffers[SceneCopySlot];
    const f32 width = m_viewport2D[2];
    const f32 height = m_viewport2D[3];
    init2DRender();
    RenderPassContext passContext;
    PrimitiveContext primitive(&passContext, nullptr);
    DrawCallContext drawCall(&primitive);
    DrawCallStateCache forced;
    forced.m_blendMode = GFX_BLEND_COPY;
    forced.m_alphaTestEnable = false;
    forced.m_depthTestEnable = false;
    SetDrawCallState(forced, DrawCallStateCache::Group_All, true);
    resetShaderSelection();
    setGfxMatDefault(drawCall);
    setGlobalColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    if (copy != nullptr)
        SetTextureBind(0, &copy->m_platformTexture, true);

    const Color& c = m_screenTransitionManager.getColor();
    DrawCallStateCache& state = drawCall.m_stateCache;
    const auto blend = [&state](GFX_BLENDMODE mode)
    {
        state.m_blendMode = mode;
        state.m_alphaTestEnable = false;
        state.m_depthTestEnable = false;
        state.m_setGroups |=
            DrawCallStateCache::Group_Blend | DrawCallStateCache::Group_AlphaTest | DrawCallStateCache::Group_Depth;
    };
    const u32 white = 0xFFFFFFFFu;
    const u32 fadeWhite = packColor(1.0f, 1.0f, 1.0f, 1.0f - t);
    switch (m_screenTransitionType)
    {
    case 0:
    {
        const f32 u = 2.0f * t;
        if (u <= 1.0f)
        {
            blend(GFX_BLEND_COPY);
            const u32 tint = packColor(1.0f + u * (c.m_r - 1.0f), 1.0f + u * (c.m_g - 1.0f), 1.0f + u * (c.m_b - 1.0f),
                                       1.0f + u * (c.m_a - 1.0f));
            drawScreenQuad(drawCall, 0.0f, 0.0f, width, height, 0.0f, tint, false);
        }
        else
        {
            const f32 s = 2.0f - u;
            blend(GFX_BLEND_ALPHA);
            const u32 veil =
                packColor(1.0f + s * (c.m_r - 1.0f), 1.0f + s * (c.m_g - 1.0f), 1.0f + s * (c.m_b - 1.0f), s * c.m_a);
            drawScreenQuad(drawCall, 0.0f, 0.0f, width, height, 0.0f, veil, true);
        }
        break;
    }
    case 1:
    case 2:
        blend(GFX_BLEND_COPY);
        drawScreenQuad(drawCall, (m_screenTransitionType == 1 ? 1.0f : -1.0f) * width * t, 0.0f, width, height, 0.0f,
                       white, false);
        break;
    case 3:
    case 4:
        blend(GFX_BLEND_COPY);
        drawScreenQuad(drawCall, 0.0f, (m_screenTransitionType == 3 ? 1.0f : -1.0f) * height * t, width, height, 0.0f,
                       white, false);
        break;
    case 7:
        blend(GFX_BLEND_ALPHA);
        drawScreenQuad(drawCall, width * t / 2.0f, height * t / 2.0f, width - width * t, height - height * t, 0.0f,
                       fadeWhite, false);
        break;
    case 8:
        blend(GFX_BLEND_ALPHA);
        drawScreenQuad(drawCall, -width * t / 2.0f, -height * t / 2.0f, width + width * t, height + height * t, 0.0f,
                       fadeWhite, false);
        break;
    default:
        break;
    }
    end2DRender();
}

// ---- Screenshots ----

GFXAdapter_OpenGLES2::ScreenshotStorage::~ScreenshotStorage()
{
    Memory::free(m_captureBuffer);
    m_captureBuffer = nullptr;
    if (m_texture != nullptr)
    {
        // The adapter is being destroyed: its clean-up queue will not run
        // again, so the texture's device object goes here.
        m_texture->setPlatformTexture(nullptr);
        if (ResourceManager* manager = ResourceManager::getptr())
            manager->releaseEmptyResource(m_texture);
        else
            delete m_texture;
        m_texture = nullptr;
    }
}

bool GFXAdapter_OpenGLES2::allocateCaptureBuffer()
{
    m_captureWidth = ScreenshotCaptureWidth;
    m_captureHeight = ScreenshotCaptureHeight;
    if (m_screenshot.m_captureBuffer != nullptr)
        return true;
    m_screenshot.m_captureBuffer =
        static_cast<u8*>(Memory::mallocCategory(ScreenshotCaptureBytes, CaptureBufferCategory));
    if (m_screenshot.m_captureBuffer == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: no memory for the %u-byte screenshot capture buffer",
                      ScreenshotCaptureBytes);
        return false;
    }
    return true;
}

void GFXAdapter_OpenGLES2::freeCaptureBuffer()
{
    Memory::free(m_screenshot.m_captureBuffer);
    m_screenshot.m_captureBuffer = nullptr;
}

void GFXAdapter_OpenGLES2::releaseScreenshotTexture()
{
    Texture* texture = m_screenshot.m_texture;
    if (texture == nullptr)
        return;
    m_screenshot.m_texture = nullptr;
    cleanupTexture(texture);
    if (ResourceManager* manager = ResourceManager::getptr())
        manager->releaseEmptyResource(texture);
    else
        delete texture;
    m_screenshotAvailable = false;
    m_screenshotValid = false;
}

void GFXAdapter_OpenGLES2::matchRenderBuffersToScreen()
{
    // The device reset of a resolution change rebuilds the buffers; this
    // covers a reset that left them at another size.
    if (m_colorBuffers[0].m_width == m_screenWidth && m_colorBuffers[0].m_height == m_screenHeight)
        return;
    releaseRenderBuffers(false);
    createRenderBuffers(m_screenWidth, m_screenHeight);
}

void GFXAdapter_OpenGLES2::startScreenshotMode()
{
    m_savedScreenWidth = m_screenWidth;
    m_savedScreenHeight = m_screenHeight;
    m_screenshotAvailable = false;
    m_screenshotValid = false;
    m_savedCaptureFlag = m_captureFlag;
    m_captureFlag = true;
    m_screenshotCapturing = true;

    setResolution(m_captureWidth, m_captureHeight, false);
    if (m_initialized)
    {
        matchRenderBuffersToScreen();
        updateRenderBuffers();
        setupViewport(0, 0, static_cast<i32>(m_captureWidth), static_cast<i32>(m_captureHeight));
    }
    updateShaderScreenDimension(m_captureWidth, m_captureHeight);
    m_screenshotBlending = true;
    setBlendSeparateAlpha();
}

void GFXAdapter_OpenGLES2::boxFilterScreenshot(const u8* capture, u32 width, u32 height, u8* out, u32 outPitch)
{
    const f32 ey = static_cast<f32>(height) * 0.9999f / static_cast<f32>(ScreenshotTextureSize);
    const f32 ex = static_cast<f32>(width) * 0.9999f / static_cast<f32>(ScreenshotTextureSize);
    for (u32 g = 0; g < ScreenshotTextureSize; ++g)
    {
        const u32 row0 = static_cast<u32>(ey * static_cast<f32>(g));
        const u32 row1 = static_cast<u32>(ey * static_cast<f32>(g + 1));
        u8* outRow = out + static_cast<uPtr>(g) * outPitch;
        for (u32 c = 0; c < ScreenshotTextureSize; ++c)
        {
            const u32 col0 = static_cast<u32>(ex * static_cast<f32>(c));
            const u32 col1 = static_cast<u32>(ex * static_cast<f32>(c + 1));
            u32 sums[3] = {0, 0, 0};
            u32 count = 0;
            for (u32 y = row0; y < row1 && y < height; ++y)
            {
                const u8* row = capture + static_cast<uPtr>(y) * width * 4;
                for (u32 x = col0; x < col1 && x < width; ++x)
                {
                    sums[0] += row[x * 4 + 0];
                    sums[1] += row[x * 4 + 1];
                    sums[2] += row[x * 4 + 2];
                    ++count;
                }
            }
            u8* pixel = outRow + c * 4;
            pixel[0] = averageByte(sums[2], count);
            pixel[1] = averageByte(sums[1], count);
            pixel[2] = averageByte(sums[0], count);
            pixel[3] = 255;
        }
    }
}

void GFXAdapter_OpenGLES2::endScreenshotMode()
{
    const char* mode = m_screenshotModeName;
    const bool captured =
        mode != nullptr && (std::strcmp(mode, "ScreenshotUHDNo2d") == 0 || std::strcmp(mode, "ScreenshotNormal") == 0 ||
                            std::strcmp(mode, "ScreenshotUHD") == 0);
    if (captured && m_initialized && allocateCaptureBuffer())
    {
        // The capture buffer holds the capture size: a screen that grew
        // meanwhile is read only up to it.
        const u32 width = m_screenWidth < m_captureWidth ? m_screenWidth : m_captureWidth;
        const u32 height = m_screenHeight < m_captureHeight ? m_screenHeight : m_captureHeight;
        if (m_screenWidth != width || m_screenHeight != height)
            ZOR_LOG_WARNING("GFXAdapter_OpenGLES2: screenshot of a %ux%u screen read as %ux%u", m_screenWidth,
                            m_screenHeight, width, height);
        u8* capture = m_screenshot.m_captureBuffer;
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gGL.glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                         capture);
        // GL's rows go upwards: flip colour, keep each row's alpha.
        const uPtr pitch = static_cast<uPtr>(width) * 4;
        for (u32 k = 0; k < height / 2; ++k)
        {
            u8* top = capture + k * pitch;
            u8* bottom = capture + (height - 1 - k) * pitch;
            for (u32 x = 0; x < width; ++x)
            {
                for (u32 ch = 0; ch < 3; ++ch)
                {
                    const u8 swap = top[x * 4 + ch];
                    top[x * 4 + ch] = bottom[x * 4 + ch];
                    bottom[x * 4 + ch] = swap;
                }
            }
        }
        if (m_screenshot.m_texture == nullptr)
        {
            Texture* texture = nullptr;
            if (ResourceManager* manager = ResourceManager::getptr())
                texture = static_cast<Texture*>(manager->newEmptyResource(Resource::ResourceType_Texture));
            else
                texture = new (MemoryId::mId_Texture) Texture(Path("ScreenshotTexture"));
            if (texture != nullptr)
                createTexture(texture, ScreenshotTextureSize, ScreenshotTextureSize, 1, Texture::PF_RGBA, 2, true);
            m_screenshot.m_texture = texture;
        }
        LOCKED_TEXTURE locked;
        if (m_screenshot.m_texture != nullptr)
            lockTexture(m_screenshot.m_texture, &locked, 0);
        if (locked.m_bits != nullptr && locked.m_pitch >= ScreenshotTextureSize * 4)
        {
            boxFilterScreenshot(capture, width, height, static_cast<u8*>(locked.m_bits), locked.m_pitch);
            unlockTexture(m_screenshot.m_texture);
            m_screenshotAvailable = true;
            m_screenshotValid = true;
        }
        else
        {
            if (locked.m_bits != nullptr)
                unlockTexture(m_screenshot.m_texture);
            ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: the screenshot texture could not be filled");
        }
    }

    setResolution(m_savedScreenWidth, m_savedScreenHeight, false);
    m_screenshotBlending = false;
    setBlendSeparateAlpha();
    m_captureFlag = m_savedCaptureFlag;
    m_screenshotCapturing = false;
    if (m_initialized)
    {
        matchRenderBuffersToScreen();
        updateRenderBuffers();
        setupViewport(0, 0, static_cast<i32>(m_savedScreenWidth), static_cast<i32>(m_savedScreenHeight));
    }
    updateShaderScreenDimension(m_savedScreenWidth, m_savedScreenHeight);
}
} // namespace ZOR
