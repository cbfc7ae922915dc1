#pragma once

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common.h"
#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2_buffers.h"
#include "adapters/GFXAdapter_OpenGLES2/GLRenderStates.h"
#include "adapters/GFXAdapter_OpenGLES2/TextureUnitStates.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/WorldViewProj.h"

// The OpenGL ES 2 graphics adapter. The platform's GL view creates the
// context and the render buffer (a frame buffer object of the screen size)
// and hands the buffer's name over as gDefaultFrameBuffer before start-up;
// the adapter binds it whenever it renders to the screen.
//
// A frame clears the screen at beginDisplay and each drawn view's viewport
// with the current clear colour; present() finishes the GL work, counts the
// presented frames and, when a dump path is set, writes the presented frame as
// a PNG file. Until init succeeds (a GL context is current) no GL call is
// made: frames are counted and draw nothing. The render passes, shaders and buffers join it with the
// renderer.

namespace ZOR
{
// Name of the GL frame buffer object that stands for the screen (0: the
// context's own default frame buffer).
extern i32 gDefaultFrameBuffer;

class GFXAdapter_OpenGLES2 : public GFXAdapter_Common<GFXAdapter_OpenGLES2>
{
public:
    // The GL object behind an engine texture.
    class PlatformTexture : public BasePlatformTexture
    {
    public:
        ~PlatformTexture() override;
        u32 m_glName = 0;
        // Pixels written between lockTexture and unlockTexture (owned).
        u8* m_pendingPixels = nullptr;
    };

    GFXAdapter_OpenGLES2();
    ~GFXAdapter_OpenGLES2() override;

    // Checks that a GL context is current and records the GL renderer; takes
    // the screen size from the bound frame buffer when no resolution was set.
    // False (with a log line) when there is no current context.
    bool init() override;
    void destroy() override;
    const char* getRenderName() override { return "OpenGL ES 2.0"; }
    WorldViewProj* getWorldViewProjMatrix() override { return &m_worldViewProj; }
    // View frames are not drawn on this platform.
    void drawViewFrame(View& view) override;

    // The six core shader groups ("renderPCT.fx", "movie.fx", "font.fx",
    // "AfterFx.fx", "Impostor.fx", "MaskMaterials.fx") in this order, then
    // initShaderConstant; true only when all six loaded.
    bool loadCoreShaders();
    // Removes the six groups, then every other one.
    void releaseCoreShaders();
    // Background: the ring buffer, the generic textures and the core shaders
    // go; foreground: the shaders, the ring buffer (same size) and the
    // generic textures come back. Each transition is done once: init leaves
    // the adapter in the foreground, a background while in the background
    // and a foreground while in the foreground do nothing.
    void setBackground() override;
    void setForeground() override;
    bool isInForeground() const { return m_inForeground; }
    static constexpr u32 DynamicRingVBSize = 0x200000;
    static constexpr u32 DynamicRingVBCount = 4;

    void clear(u32 buffers, f32 r, f32 g, f32 b, f32 a) override;
    void beginDisplay(f32 dt) override;
    void beginViewportRendering(View& view) override;
    // glFinish, one more presented frame, and the optional dump of it.
    void present() override;

    // Shader groups come from the compiled folder "compiled/ios/" below the
    // shader path; a group loads its file and counts as loaded either way.
    bool loadShader(ZOR_shader* shader) override;
    String8 getShaderCompiledPath() override;

    // Frame start on the graphics thread: runs the buffer creations, uploads
    // and releases that other threads queued, all of them, on the adapter in
    // use (GFXAdapter::getptr()).
    static void FlushAllPendingCreateUnlock();
    void flushPendingBuffers();
    bool hasPendingBufferWork();

    // Vertex and index buffers as GL buffer objects. Each operation does its
    // GL half at once on the graphics thread (ThreadInfo::m_graphicThreadId;
    // while none is named, the calling thread counts as it) and otherwise
    // queues it for the next frame-start flush. Buffer state: 0 no GL buffer,
    // 1 created, 2 creation pending, 3 release pending.
    // The base forms that create through the vertex-buffer manager stay visible.
    using GFXAdapter::createIndexBuffer;
    using GFXAdapter::createVertexBuffer;
    void createVertexBuffer(ZOR_VertexBuffer* buffer) override;
    // Storage of the buffer's size, initial contents undefined. A GL error
    // leaves state 0 and no GL name, with a log line.
    void createVertexBufferGL(ZOR_VertexBuffer* buffer);
    // A pointer into the buffer's shadow copy (allocated on the first lock,
    // kept until release); widens the range the next unlock uploads. Null
    // for a range outside the buffer or a buffer with no GL buffer to come.
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32 offset, u32 size, u32 flags) override;
    void UnlockVertexBuffer(ZOR_VertexBuffer* buffer) override;
    // No operation.
    void UnlockVertexBuffer(ZOR_VertexBuffer* buffer, u32 offset, u32 size) override;
    // One upload of the locked range; nothing when nothing was locked.
    void unlockVertexBufferGL(ZOR_VertexBuffer* buffer);
    void releaseVertexBuffer(ZOR_VertexBuffer* buffer) override;
    static void releaseVertexBufferGL(ZOR_VertexBufferStruct& record);
    void removePendingVertexBufferCreation(ZOR_VertexBuffer* buffer) override;
    void createIndexBuffer(ZOR_IndexBuffer* buffer) override;
    void createIndexBufferGL(ZOR_IndexBuffer* buffer);
    // The whole buffer, always; the unlock uploads all of it and frees the copy.
    void LockIndexBuffer(ZOR_IndexBuffer* buffer, void** out) override;
    void UnlockIndexBuffer(ZOR_IndexBuffer* buffer) override;
    void unlockIndexBufferGL(ZOR_IndexBuffer* buffer);
    // A buffer whose creation is still queued leaves the queue (the caller
    // deletes it right after).
    void releaseIndexBuffer(ZOR_IndexBuffer* buffer) override;
    static void releaseIndexBufferGL(ZOR_IndexBufferStruct& record);

    // Binds gDefaultFrameBuffer with a viewport of the screen size.
    void setRenderBuffers();

    // The file each presented frame is written to (empty: no dump). Frames
    // are written over one another, so the file holds the last one.
    void setFrameDumpPath(const char* path);
    const String8& getFrameDumpPath() const { return m_frameDumpPath; }

    // Render-state cache: each setter updates the requested state and sends
    // GL only what differs from the state last sent.
    void colorMask(u8 mask) override;
    void setAlphaBlend(GFX_BLENDMODE blend, GFX_ALPHAMASK alphaMask) override;
    void setAlphaTest(bool enable) override;
    void setAlphaRef(i32 reference) override;
    void depthTest(u32 test) override;
    void depthMask(u32 write) override;
    void depthFunc(u32 func) override;
    void depthSet(u32 test, u32 write) override;
    // The two floats are ignored.
    void depthSet(u32 test, u32 write, f32 a, f32 b) override;
    // The function is stored, then depthSet(test, write); the floats are ignored.
    void depthSet(u32 test, u32 write, u32 func, f32 a, f32 b) override;
    // No depth bias on this platform.
    void depthBias(f32 a, f32 b) override;
    void depthStencil(bool enable, GFX_CMPFUNC func, GFX_STENCILFUNC passOp, GFX_STENCILFUNC depthFailOp,
                      GFX_STENCILFUNC failOp, u8 ref, u8 readMask, u8 writeMask);
    void setCullMode(GFX_CULLMODE mode) override;
    // Fill modes other than solid do not exist here: ignored.
    void setFillMode(GFX_FILLMODE mode) override;
    void SetDrawCallState(DrawCallStateCache& state, u32 groups, bool force) override;
    void applyDrawCallState(DrawCallStateCache& state, DrawCallStateCache& saved, bool force) override;
    void restoreDrawCallState(DrawCallStateCache& state, DrawCallStateCache& saved, bool force) override;
    // Rectangle left, top, right, bottom with y growing downwards; GL's y is
    // flipped against the bound target's height.
    void setupViewport(const GFX_RECT* rect) override;
    void setupViewport(i32 x, i32 y, i32 width, i32 height);
    void getViewport(GFX_Viewport& viewport) override;
    // Null disables the scissor test; the flip uses the screen height.
    void setScissorRect(GFX_RECT* rect) override;
    // glActiveTexture only when the unit differs from the cached one.
    void GL_activeTexture(u32 unit);
    // Rasterize state to its defaults and every draw-call state group forced
    // out with the default draw-call state.
    void SetDefaultSettings();

    const DepthStencilControl& getRequestedDepthStencil() const { return m_requestedDepthStencil; }
    const RasterizeControl& getRasterizeControl() const { return m_rasterizeControl; }
    const RenderStates& getRenderStates() const { return m_renderStates; }
    u8 getColorMaskCache() const { return m_colorMaskCache; }
    bool getAlphaTestEnable() const { return m_alphaTestEnable; }
    f32 getAlphaRefValue() const { return m_alphaRef; }
    // The threshold the pixel shaders test alpha against (0 when the test is off).
    f32 getAlphaTestThreshold() const { return m_alphaTestThreshold; }
    const GFX_Viewport& getRegularPassViewport() const { return m_regularPassViewport; }
    // Size of the bound render target (GL's y flip of the viewport uses it).
    void setCurrentTargetSize(u32 width, u32 height);
    u32 getCurrentTargetWidth() const { return m_currentTargetWidth; }
    u32 getCurrentTargetHeight() const { return m_currentTargetHeight; }

    // Per-unit texture bindings and addressing modes of the draw calls.
    TextureUnitStates& getTextureUnits() { return m_textureUnits; }

    u32 getPresentCount() const { return m_presentCount; }
    u32 getDumpCount() const { return m_dumpCount; }
    bool isInitialized() const { return m_initialized; }

    // ---- Draw calls and vertex attributes (GFXAdapter_OpenGLES2_draw.cpp) ----

    // ---- Shader programs (GFXAdapter_OpenGLES2_shaders.cpp) ----

    // ---- Textures (GFXAdapter_OpenGLES2_textures.cpp) ----

    // ---- Render targets, scene copies and screenshots (GFXAdapter_OpenGLES2_targets.cpp) ----

    // ---- Post-effect passes (GFXAdapter_OpenGLES2_afterFx.cpp) ----

private:
    // ---- Draw calls and vertex attributes: state ----

    // ---- Shader programs: state ----

    // ---- Textures: state ----

    // ---- Render targets, scene copies and screenshots: state ----

    // ---- Post-effect passes: state ----

    bool dumpFrame();
    void sendDepthStencil(bool force) { m_renderStates.SetDepthStencilControl(m_requestedDepthStencil, force); }
    void setScissorTest(bool enable);
    void updateAlphaTestThreshold();

    DepthStencilControl m_requestedDepthStencil;
    RasterizeControl m_rasterizeControl;
    RenderStates m_renderStates;
    u8 m_colorMaskCache = 0;
    bool m_alphaTestEnable = false;
    f32 m_alphaRef = 0.0f;
    f32 m_alphaTestThreshold = 0.0f;
    static constexpr u32 Unknown = 0xFFFFFFFFu;
    u32 m_activeTextureUnit = Unknown;
    u32 m_scissorTestEnabled = Unknown;
    u32 m_lastViewportX = Unknown;
    u32 m_lastViewportY = Unknown;
    u32 m_lastViewportWidth = Unknown;
    u32 m_lastViewportHeight = Unknown;
    GFX_Viewport m_currentViewport;
    GFX_Viewport m_regularPassViewport;
    u32 m_currentTargetWidth = 1280;
    u32 m_currentTargetHeight = 720;

    String8 m_frameDumpPath;
    u32 m_presentCount = 0;
    u32 m_dumpCount = 0;
    bool m_initialized = false;
    // Whether the objects that setBackground releases exist.
    bool m_inForeground = false;
    TextureUnitStates m_textureUnits;
    GLPendingVertexBuffers m_pendingVertexBuffers;
    GLPendingIndexBuffers m_pendingIndexBuffers;
};
// Instantiated once, in GFXAdapter_Common.cpp.
extern template class GFXAdapter_Common<GFXAdapter_OpenGLES2>;
} // namespace ZOR
