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
        // The wrap modes GL holds for the texture named m_wrapName, as the
        // program flush last sent them; anything that gives the object
        // another name or sets its wraps itself sets m_wrapName to 0 (not
        // known: sent at the next bind).
        u32 m_wrapName = 0;
        u32 m_wrapS = 0;
        u32 m_wrapT = 0;
        // Pixels written between lockTexture and unlockTexture (owned).
        u8* m_pendingPixels = nullptr;
    };

    GFXAdapter_OpenGLES2();
    ~GFXAdapter_OpenGLES2() override;

    // Checks that a GL context is current and records the GL renderer; takes
    // the screen size from the bound frame buffer when no resolution was set.
    // False (with a log line) when there is no current context.
    [[nodiscard]] bool init() override;
    void destroy() override;
    const char* getRenderName() override { return "OpenGLES2"; }
    // Records the native window; true.
    bool createDevice(bool fullScreen, void* window) override;
    void* getWindowHandle() const { return m_window; }
    // The ring vertex buffer, the render buffers, the screenshot texture and
    // the capture buffer, then the base adapter's resources.
    void destroyResources() override;
    // Rebuilds the render buffers at the resolution being set.
    bool resetDevice() override;
    // Always true: the GPU work of the previous frame is not waited for.
    virtual bool waitPreviousGPUframeEnd(u32 frame);
    using GFXAdapter::waitPreviousGPUframeEnd;
    // Rendering is not locked on this platform.
    void LockRendering() {}
    void UnlockRendering() {}
    bool setScreenProtection(bool) override { return false; }

    // The six core shader groups ("renderPCT.fx", "movie.fx", "font.fx",
    // "AfterFx.fx", "Impostor.fx", "MaskMaterials.fx") in this order, then
    // initShaderConstant; true only when all six loaded.
    [[nodiscard]] bool loadCoreShaders();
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
    // The base's frame start; every sampler state becomes unknown.
    void beginDisplay(f32 dt) override;
    // The Regular pass's target, cleared (colour with alpha 0, depth and
    // stencil).
    void beginSceneRendering(View& view) override;
    // The scene buffer (slot 0) bound and cleared within the view's
    // viewport, with the clear colour's own alpha; the screen-size registers
    // follow the 2D render size.
    void beginViewportRendering(View& view) override;
    // Copies the scene buffer to the screen (gDefaultFrameBuffer), finishes
    // the GL work, counts the presented frame and writes the optional dump.
    void present() override;

    // Shader groups come from the compiled folder "compiled/ios/" below the
    // shader path; a group loads its file and counts as loaded either way.
    [[nodiscard]] bool loadShader(ZOR_shader* shader) override;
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
    void releaseVertexBufferGL(ZOR_VertexBufferStruct& record);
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
    void releaseIndexBufferGL(ZOR_IndexBufferStruct& record);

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

    // One vertex-attribute slot as the current vertex format filled it: what
    // glVertexAttribPointer gets for the shader attribute the slot feeds
    // (slot 0 position, 2 colour, 3 blend indices, 4 blend weights, 5 to 8
    // texture coordinates 0 to 3).
    struct VertexAttribSlot
    {
        u32 m_count = 0;
        u32 m_type = 0;
        bool m_normalized = false;
        u32 m_stride = 0;
        u64 m_pointer = 0;
    };
    static constexpr u32 VertexAttribSlotCount = 11;
    // Bytes per vertex of a format (0 for a format without layout).
    static u32 VertexFormat_TO_StructSize(u32 format);
    // GL mode of a primitive type (GL_TRIANGLES for unknown types).
    static u32 PrimitiveToGLES2(PRIMITIVETYPE type);
    void setVertexFormat(u32 format) override;
    // Fills the attribute slots of the buffer's format; the flush of the next
    // draw binds them (arrays the format does not feed are disabled then).
    void setVertexBuffer(ZOR_VertexBuffer* buffer) override;
    // The attributes start at vertex firstVertex of the buffer: indexed
    // draws of a mesh element count their indices from there (GL ES 2 has no
    // base vertex).
    void setVertexBuffer(ZOR_VertexBuffer* buffer, u32 firstVertex);
    // Binds the buffer as the element array when it has a GL buffer.
    void setIndexBuffer(ZOR_IndexBuffer* buffer) override;
    void SetDrawVertexBufferCommand(PRIMITIVETYPE type, u32 first, u32 count);
    // count 16-bit indices from index startIndex of the bound index buffer.
    void SetDrawIndexedVertexBufferCommand(PRIMITIVETYPE type, u32 count, u32 startIndex);
    // Draws of the bound buffers: nothing for a count of 0 or a draw that
    // beginDrawCall declines; otherwise the draw, then endDrawCall.
    void DrawVertexBuffer(DrawCallContext& dc, PRIMITIVETYPE type, u32 first, u32 count) override;
    void DrawIndexedVertexBuffer(DrawCallContext& dc, PRIMITIVETYPE type, u32 count, u32 startIndex);
    // Vertices of the current vertex format held in client memory.
    void DrawPrimitive(DrawCallContext& dc, PRIMITIVETYPE type, const void* vertices, u32 count) override;
    // The drawing layer's start of a draw, then the program of the selected
    // shader pair is fetched and flushed. False (nothing drawn, the state
    // restored) when the layer declines, a variant is missing or the
    // program did not link.
    bool beginDrawCall(DrawCallContext& dc);
    void endDrawCall(DrawCallContext& dc);
    u32 getCurrentVertexFormat() const { return m_currentVertexFormat; }
    // Vertices the current draw reads: the bound buffer's count, or what a
    // patch-grid draw covers of the grid.
    u32 getCurrentVertexCount() const { return m_currentVertexCount; }
    void setCurrentVertexCount(u32 count) { m_currentVertexCount = count; }
    u32 getCurrentVertexStructSize() const { return m_currentVertexStructSize; }
    const VertexAttribSlot& getVertexAttribSlot(u32 slot) const { return m_vertexAttribSlots[slot]; }
    // Bit n: slot n is fed by the current format.
    u32 getFedAttribSlots() const { return m_fedAttribSlots; }
    u32 getFlushArrayBuffer() const { return m_flushArrayBuffer; }
    ZOR_VertexBuffer* getCurrentVertexBuffer() const { return m_currentVertexBuffer; }
    ZOR_IndexBuffer* getCurrentIndexBuffer() const { return m_currentIndexBuffer; }
    // Draws skipped because a variant was missing or a program did not link.
    u32 getSkippedDrawCount() const { return m_skippedDrawCount; }

    // ---- Shader programs (GFXAdapter_OpenGLES2_shaders.cpp) ----

    // GL shader objects and the program linked from a pair of them
    // (GFXAdapter_OpenGLES2_shaders.h).
    struct GLES2VertexShader;
    struct GLES2PixelShader;
    class GLES2Program;
    // The group's variants are compiled as its file is read.
    void releaseShader(ZOR_shader* shader) override;
    [[nodiscard]] void* loadBinVShader(const u8* bytes, u64 size) override;
    [[nodiscard]] void* loadBinPShader(const u8* bytes, u64 size) override;
    void releaseBinShader(void* handle, bool pixel) override;
    // A vertex source that names ZOR_SKIN_BONES, ZOR_PATCHES or
    // ZOR_BEZIER_PATCHES gets it defined as the skinning palette size or the
    // patches a draw holds, right after its "#version" line.
    [[nodiscard]] bool loadVShaderFromMemory(GLES2VertexShader** out, const void* code, u32 length);
    [[nodiscard]] bool loadPShaderFromMemory(GLES2PixelShader** out, const void* code, u32 length);
    // glDeleteShader, then the object goes; null is ignored.
    static void freeShaderVS(GLES2VertexShader* shader);
    static void freeShaderPS(GLES2PixelShader* shader);
    void setShaderRepartition(f32) override {}
    // The cached program of a pair (linked at the first request; a failed
    // link is cached with GL name 0). Null when either shader is null.
    GLES2Program* getProgramFromShaders(GLES2VertexShader* vs, GLES2PixelShader* ps);
    // Deletes every cached program with its GL object and empties the cache.
    void releasePrograms();
    GLES2Program* getCurrentProgram() const { return m_currentProgram; }
    u32 getProgramCount() const;
    // Vertex uniform vectors the shaders may use: what the context reports
    // (GL_MAX_VERTEX_UNIFORM_VECTORS, read by init), lowered to the limit set
    // here before init when that is smaller (0: the context's). The skinning
    // palette takes what registers 0 to 29 leave, three vectors a bone, at
    // most MaxBones.
    void setVertexUniformVectorLimit(u32 vectors) { m_vertexUniformVectorLimit = vectors; }
    u32 getVertexUniformVectors() const { return m_vertexUniformVectors; }
    static u32 skinningPaletteSizeFor(u32 vertexUniformVectors);
    // Patches of registersPerPatch registers (after the 8 fixed ones) that
    // fit the vectors, at least 1, at most `most`.
    static u32 patchesPerDrawFor(u32 vertexUniformVectors, u32 registersPerPatch, u32 most);
    // Runs the program flush of the current pair (beginDrawCall's second
    // half); false when there is no usable program.
    bool flushCurrentProgram();

    // ---- Textures (GFXAdapter_OpenGLES2_textures.cpp) ----

    // One entry of the texture-upload queue: the upload buffer (owned by the
    // entry until the upload frees it; pixels after the 128-byte gap), a word
    // that is always 0, and the texture. The entry keeps the size, pixel
    // format and level count of its own data: a later load of the same
    // texture may change the texture's before this entry is uploaded.
    struct textureGLES2
    {
        u8* m_data = nullptr;
        u32 m_reserved = 0;
        Texture* m_texture = nullptr;
        u32 m_width = 0;
        u32 m_height = 0;
        u32 m_pixFormat = 0;
        u32 m_mipCount = 0;
    };
    static constexpr u32 MaxTextureUploadsPerFlush = 4;

    // Reads a cooked texture file through the file manager and queues its
    // pixels for upload (DXT decoded first when S3TC is absent); any thread.
    // False, with the texture untouched apart from its header fields, when the
    // file is missing or damaged or memory runs out.
    [[nodiscard]] bool loadTexture(Texture* texture, const Path& cookedPath) override;
    // Takes DDS platform data (an upload buffer, see TexturePlatformData.h,
    // of `size` bytes), checks it and, for DXT without S3TC, replaces it by
    // its decoded pixels. 2: queued, the adapter owns the data; 0: refused
    // (null texture or damaged data), the caller keeps `data` as it now is.
    u32 loadTextureFromPlatformRawData(Texture* texture, unsigned char*& data, u64 size);
    // Main thread: replaces the texture's GL object by one holding the
    // pixels (after the 128-byte gap) of every level. Without `upload` only
    // 32-bit pixels are taken, as they stand, into a blank texture.
    void loadFromMemory(const void* data, const Size& size, Texture* texture, Texture::PixFormat format, bool upload,
                        u32 mipCount) override;
    // Main thread: a blank 32-bit texture of width x height for CPU filling.
    void createTexture(Texture* texture, u32 width, u32 height, u32 mipLevels, Texture::PixFormat format, u32 pool,
                       bool dynamic) override;
    void lockTexture(Texture* texture, LOCKED_TEXTURE* locked, u32 flags) override;
    void unlockTexture(Texture* texture) override;
    // Any thread: drops the texture's queued uploads and hands its GL object
    // to the clean-up queue; the texture is left with none.
    void cleanupTexture(Texture* texture) override;
    void cleanupBaseTexture(Texture* texture) override;
    // Main thread: deletes the GL texture and the object.
    void cleanupTextureInternal(BasePlatformTexture* platformTexture);
    virtual void generateTexture(Texture* texture);

    void SetTexture(u32 unit, const Texture* texture, bool linear) override;
    void bindTexture(u32 unit, Texture* texture, bool linear, GFX_TEXADRESSMODE u, GFX_TEXADRESSMODE v) override;
    void bindTexture(u32 unit, BasePlatformTexture* texture, bool linear, GFX_TEXADRESSMODE u,
                     GFX_TEXADRESSMODE v) override;
    void SetTextureBind(u32 unit, BasePlatformTexture* texture, bool linear);
    virtual void setTextureAdressingMode(u32 unit, GFX_TEXADRESSMODE u, GFX_TEXADRESSMODE v);
    void setSamplerState(u32 unit, GFX_SAMPLERSTATETYPE type, i32 value) override;
    void invalidateSamplers();

    // Frame-start texture work (main thread): at most four queued uploads,
    // the latest first, then every queued deletion.
    void flushPendingTextures();
    u32 getPendingTextureUploadCount();
    u32 getPendingTextureCleanupCount();
    // Records the device's texture-compression extensions (init, GL thread).
    void initTextureSupport();
    // Shutdown: frees every queued upload without uploading it and runs the
    // queued deletions.
    void releasePendingTextures();
    bool isS3TCSupported() const { return m_s3tcSupported; }
    // Test hook: with false, DXT data is decoded in software as on devices
    // without the extension.
    void setS3TCSupported(bool supported) { m_s3tcSupported = supported; }

    // ---- Render targets, scene copies and screenshots (GFXAdapter_OpenGLES2_targets.cpp) ----

    // An off-screen colour buffer: an RGBA8 GL texture with linear filters
    // and clamped edges, also bindable as a texture through its platform
    // texture (which carries the same GL name).
    struct TextureBuffer
    {
        u32 m_width = 0;
        u32 m_height = 0;
        u32 m_glName = 0;
        PlatformTexture m_platformTexture;
        // Creates the texture at the size (an existing one is deleted first);
        // the flag is not used.
        void Init(u32 width, u32 height, bool unused = false);
        // Deletes the texture; the size becomes 0.
        void Release();
    };
    // A GL_DEPTH24_STENCIL8_OES render buffer for depth and stencil.
    struct DepthBuffer
    {
        u32 m_width = 0;
        u32 m_height = 0;
        u32 m_glName = 0;
        PlatformTexture m_platformTexture;
        void Init(u32 width, u32 height);
        void Release();
    };
    // The GL texture behind an engine render target (deleted with it).
    class RenderTarget_GLES2 : public PlatformTexture
    {
    public:
        explicit RenderTarget_GLES2(const RenderTargetInfo& info);
        // Deletes the texture and, while its adapter is the engine's, the
        // cached frame buffers drawing into it (a later texture may reuse the
        // GL name).
        ~RenderTarget_GLES2() override;
        u32 m_width = 0;
        u32 m_height = 0;
        RenderTargetInfo m_info;
        GFXAdapter_OpenGLES2* m_owner = nullptr;
        // The texture's name as created (the texture clean-up clears
        // m_glName before deleting the object).
        u32 m_createdName = 0;
    };

    // Render-buffer slots: 0 scene, 1 to 4 post-effect work buffers (4 also
    // refraction and reflection), 5 to 9 light buffers, 10 and 11 fluid
    // buffers, 12 the scene copy of the screen transitions.
    static constexpr u32 RenderBufferCount = 13;
    static constexpr u32 DepthBufferCount = 2;
    static constexpr u32 SceneCopySlot = 12;
    static constexpr u32 FrameBufferBucketCount = 37;
    static constexpr u32 ScreenshotCaptureWidth = 800;
    static constexpr u32 ScreenshotCaptureHeight = 600;
    static constexpr u32 ScreenshotCaptureBytes = ScreenshotCaptureWidth * ScreenshotCaptureHeight * 4;
    static constexpr u32 ScreenshotTextureSize = 256;
    // Ratios of the pass buffers to the screen size.
    static constexpr u32 LIGHTS_BFR_RATIO = 4;
    static constexpr u32 QRT_LIGHTS_BFR_RATIO = 4;
    static constexpr u32 REFLECTION_BFR_RATIO = 2;
    static constexpr u32 REFRACTION_BFR_RATIO = 2;
    static constexpr u32 FLUID_GLOW_BFR_RATIO = 8;

    // Releases any existing buffers, then makes colour buffer 0 and depth
    // buffer 0 at width x height; with the post-effect buffers colour 1 at
    // full size and 2, 3, 4 at half size; with the light buffers colours 5
    // and 6 at a quarter; with the fluid buffers colours 10 and 11; always
    // colour 12 (the scene copy) at full size and depth buffer 1 at half size
    // (the reflection passes draw into slot 4 with it). The slot table points
    // at the buffers afterwards. The first form uses the screen size.
    void createRenderBuffers();
    void createRenderBuffers(u32 width, u32 height);
    // Unbinds GL_TEXTURE_2D and deletes every buffer that has a GL name; the
    // cached frame buffers go too, since they name the deleted objects. The
    // flag is not used.
    void releaseRenderBuffers(bool unused = false);
    // Refreshes the slot table and both depth pointers, then binds slot 0
    // with depth buffer 0.
    void updateRenderBuffers();
    // Binds a colour and depth pair through the frame-buffer cache; a null
    // colour binds the screen (gDefaultFrameBuffer). The current target size
    // follows the colour buffer (the screen size for null).
    void setRenderBuffers(TextureBuffer* colour, DepthBuffer* depth);
    // Deletes every cached GL frame buffer and empties the cache.
    void clearFrameBufferHashTable();
    // Deletes the cached frame buffers that draw into one colour texture.
    void removeFrameBuffersOfColour(u32 colourName);
    u32 getFrameBufferCount() const { return m_frameBuffers.m_count; }

    TextureBuffer* getRenderBuffer(u32 slot) const
    {
        return slot < RenderBufferCount ? m_renderBuffers[slot] : nullptr;
    }
    // The slot table itself: the post effects exchange slots 0 and 1.
    TextureBuffer*& renderBufferSlot(u32 slot) { return m_renderBuffers[slot < RenderBufferCount ? slot : 0]; }
    TextureBuffer& getColorBuffer(u32 index) { return m_colorBuffers[index < RenderBufferCount ? index : 0]; }
    DepthBuffer& getDepthBuffer(u32 index) { return m_depthBuffers[index < DepthBufferCount ? index : 0]; }
    TextureBuffer* getCurrentColorBuffer() const { return m_currentColorBuffer; }
    DepthBuffer* getCurrentDepthBuffer() const { return m_currentDepthBuffer; }

    // Binds the target of a render pass (table in the .cpp) and restores the
    // Regular-pass viewport; the flag is not used.
    void setRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass, bool flag) override;
    void resolveRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass) override;
    // Which light buffer the light passes draw into: 0 and 1 choose their
    // own pair of slots (5/6, 7/8), anything else the shared slot 9.
    void setLightBufferSelectors(u32 front, u32 back)
    {
        m_frontLightSelector = front;
        m_backLightSelector = back;
    }
    // Slot 5 (front) or 6 (back) for buffer 0, slot 7 or 8 otherwise.
    TextureBuffer* getFrontLightBuffer(eLightTexBuffer buffer) const;
    TextureBuffer* getBackLightBuffer(eLightTexBuffer buffer) const;

    RenderTarget* createRenderTarget(RenderTargetInfo& info) override;
    // The context's colour target without depth; viewport of its size.
    void setRenderContext(RenderContext& context) override;
    void prepareLockableRTAccess(RenderTarget* target) override;
    void lockRenderTarget(RenderTarget* target, LOCKED_TEXTURE* locked) override;
    void unlockRenderTarget(RenderTarget* target) override;

    // Screen transitions: copies the scene into slot 12 (its alpha set to
    // one), and draws that copy at progress t with the transition type and
    // colour below.
    void copyScene() override;
    void drawScreenTransition(f32 t) override;
    void setScreenTransitionType(u32 type) { m_screenTransitionType = type; }
    u32 getScreenTransitionType() const { return m_screenTransitionType; }
    // The packed colour (red in the low byte, each channel x 256 clamped).
    static u32 packColor(f32 r, f32 g, f32 b, f32 a);

    // Screenshot mode: the name selects the capture ("ScreenshotNormal",
    // "ScreenshotUHD", "ScreenshotUHDNo2d"; null when none). start switches
    // the pipeline to 800 x 600; end reads the frame, boxes it down into the
    // 256 x 256 screenshot texture and switches back.
    void setScreenshotMode(const char* name) { m_screenshotModeName = name; }
    const char* getScreenshotMode() const { return m_screenshotModeName; }
    void startScreenshotMode() override;
    void endScreenshotMode() override;
    Texture* getScreenShotTexture() override { return m_screenshot.m_texture; }
    bool isScreenShotTextureAvailable() override { return m_screenshotAvailable; }
    bool isScreenShotTextureValid() override { return m_screenshotValid; }
    void invalidateScreenShotTexture() override { m_screenshotValid = false; }
    bool isScreenshotCapturing() const { return m_screenshotCapturing; }
    bool isScreenshotBlending() const { return m_screenshotBlending; }
    // The capture buffer (800 x 600 RGBA8); its presence marks the
    // foreground for the device code.
    bool allocateCaptureBuffer();
    void freeCaptureBuffer();
    bool hasCaptureBuffer() const { return m_screenshot.m_captureBuffer != nullptr; }
    const u8* getCaptureBuffer() const { return m_screenshot.m_captureBuffer; }
    // The screenshot writer turns the capture into its JPEG stream in place.
    u8* getCaptureBuffer() { return m_screenshot.m_captureBuffer; }
    u32 getCaptureWidth() const { return m_captureWidth; }
    u32 getCaptureHeight() const { return m_captureHeight; }
    // Cleans up and releases the screenshot texture, when there is one.
    void releaseScreenshotTexture();
    // Box filter of the flipped capture (w x h RGBA, rows top first) into
    // 256 x 256 pixels of blue, green, red, 255 (1024 bytes per row).
    static void boxFilterScreenshot(const u8* capture, u32 width, u32 height, u8* out, u32 outPitch);

    u32 getLightPassWidth() const override { return m_screenWidth / LIGHTS_BFR_RATIO; }
    u32 getLightPassHeight() const override { return m_screenHeight / LIGHTS_BFR_RATIO; }
    u32 getQrtLightPassWidth() const override { return m_screenWidth / QRT_LIGHTS_BFR_RATIO; }
    u32 getQrtLightPassHeight() const override { return m_screenHeight / QRT_LIGHTS_BFR_RATIO; }
    u32 getReflectionPassWidth() const override { return m_screenWidth / REFLECTION_BFR_RATIO; }
    u32 getReflectionPassHeight() const override { return m_screenHeight / REFLECTION_BFR_RATIO; }
    u32 getRefractionPassWidth() const override { return m_screenWidth / REFRACTION_BFR_RATIO; }
    u32 getRefractionPassHeight() const override { return m_screenHeight / REFRACTION_BFR_RATIO; }
    u32 getFluidPassWidth() const override { return m_screenWidth / FLUID_GLOW_BFR_RATIO; }
    u32 getFluidPassHeight() const override { return m_screenHeight / FLUID_GLOW_BFR_RATIO; }

    // ---- Post-effect passes (GFXAdapter_OpenGLES2_afterFx.cpp) ----

    // A view's post effects: the effects that cannot be combined are switched
    // off, a blurred half-size copy of the scene is made when blur or glow is
    // on, and one full-screen pass draws every other effect into the pass's
    // target. Nothing happens for an inactive record or without the
    // post-effect buffers.
    void DrawAFXPostProcess(RenderPassContext& ctx, AFXPostProcess& postProcess) override;
    // Ping-pong blur between slots 2 and 3 from the current blur result:
    // pass 0 samples at half of 'size' texels, each further pass (while
    // fewer than 'passes' ran and the radius is at least one texel) at a
    // radius smaller by size / (2 passes). The last target written becomes
    // the blur result.
    void PrepareBlurTarget(RenderPassContext& ctx, f32 size, u32 passes);
    // The merged-effect pass: the effects' constants (pixel registers 0-12)
    // and one define per effect, drawn as one screen quad; nothing is drawn
    // when no effect sets a define.
    void AFXpostProcessPass(RenderPassContext& ctx, AFXPostProcess& postProcess);
    // Draws 'source' over 'target' (null target: the screen) with the blend
    // mode; the viewport is scaled by 'scale' while the view keeps the full
    // size, so a scale below 1 shrinks the copy into the lower-left corner.
    // A scale that is not finite and positive is used as 1 (logged). The
    // flag is not used.
    void CopySurface(RenderPassContext& ctx, TextureBuffer* target, TextureBuffer* source, GFX_BLENDMODE blend,
                     bool flag, f32 scale);
    // Blurs fluid slot 11 into slot 10, then, when a fluid glow was asked
    // for, slot 10 back into slot 11 at the glow radius.
    void blurFluidRenderBuffer(RenderPassContext& ctx) override;
    // No light-buffer blur on this platform.
    void blurFrontLightRenderBuffer(RenderPassContext& ctx, u32 quality, u32 size) override;
    void blurBackLightRenderBuffer(RenderPassContext& ctx, u32 quality, u32 size) override;
    // Copies slot 8 to slot 9, then slot 9 to slot 6; the argument is not used.
    void restoreBackLightRenderBuffer(RenderPassContext& ctx, eLightTexBuffer buffer) override;
    // Slot buffers of the post-effect draw in progress (null outside it).
    TextureBuffer* getBlurResult() const { return m_afxBlurResult; }
    TextureBuffer* getSceneCopy() const { return m_afxSceneCopy; }
    f64 getOldTVFlashTime() const { return m_afxOldTVFlashTime; }
    // Register of the blur offset (dx, dy, dx, dy) and count of the merged
    // pass's constant registers.
    static constexpr u32 BlurOffsetRegister = 22;
    static constexpr u32 AfterFxRegisterCount = 13;

private:
    // ---- Draw calls and vertex attributes: state ----

    u32 m_currentVertexFormat = 0;
    u32 m_currentVertexStructSize = 0;
    ZOR_VertexBuffer* m_currentVertexBuffer = nullptr;
    ZOR_IndexBuffer* m_currentIndexBuffer = nullptr;
    u32 m_currentVertexCount = 0;
    // GL_ARRAY_BUFFER of the next attribute flush (0: client memory).
    u32 m_flushArrayBuffer = 0;
    VertexAttribSlot m_vertexAttribSlots[VertexAttribSlotCount];
    u32 m_fedAttribSlots = 0;
    // GL attribute arrays the flush left enabled (bit n: location n). Until
    // the first flush they are unknown: it enables what it feeds and disables
    // the rest of the eight every GL has, whoever enabled them.
    u32 m_enabledAttribArrays = 0xFFu;
    bool m_attribArraysKnown = false;
    // The array and element buffers GL has bound and each attribute
    // location's array as this adapter last sent them; Unknown (after a
    // frame start, a target change, a context change, or a bind or deletion
    // behind them) sends the next request whatever it is.
    struct SentAttribArray
    {
        u32 m_buffer = 0xFFFFFFFFu;
        u32 m_count = 0;
        u32 m_type = 0;
        bool m_normalized = false;
        u32 m_stride = 0;
        u64 m_pointer = 0;
    };
    static constexpr u32 AttribLocationCount = 32;
    u32 m_boundArrayBuffer = 0xFFFFFFFFu;
    u32 m_boundElementBuffer = 0xFFFFFFFFu;
    SentAttribArray m_sentAttribArrays[AttribLocationCount];
    // The GL texture each unit has bound, as this adapter last bound it
    // (Unknown: not known). A texture's deletion unbinds it from every unit.
    u32 m_boundTextures[16] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    // Binds the texture on the unit unless it is bound there; the unit is
    // active afterwards.
    void bindUnitTexture(u32 unit, u32 name);
    // Every unit's binding not known (a bind or a deletion behind the flush).
    void forgetTextureBindings();
    void bindArrayBuffer(u32 name);
    void bindElementBuffer(u32 name);
    // Sends the array of one attribute location unless it is the one sent.
    void sendAttribArray(u32 location, const VertexAttribSlot& slot);
    // Everything above Unknown: buffers, attribute arrays and texture units.
    void forgetBufferBindings();
    // A buffer about to be deleted: GL unbinds it everywhere.
    void forgetBuffer(u32 name);
    u32 m_skippedDrawCount = 0;

    // ---- Shader programs: state ----

    // The cached programs by shader pair and the shader selections already
    // reported as missing. When the adapter goes, the holder frees them and
    // the shader groups' GL shaders (the base adapter's clean-up can no
    // longer reach this adapter's releaseShader).
    struct ProgramCache;
    struct ProgramCacheHolder
    {
        ~ProgramCacheHolder();
        ProgramCache* m_cache = nullptr;
        GFXAdapter_OpenGLES2* m_owner = nullptr;
    };
    ProgramCache* getProgramCache();
    GLES2Program* m_currentProgram = nullptr;
    ProgramCacheHolder m_programCache;

    // ---- Textures: state ----

    // Binds a new or existing GL texture on the active unit for an upload;
    // every unit is then marked so the next draw binds its own texture again.
    void bindTextureForUpload(u32 name);
    // Removes and frees the texture's queued uploads (under the upload lock).
    void purgeTextureUploads(Texture* texture);
    // Detaches the texture's platform object into the clean-up queue.
    void queueTextureCleanup(Texture* texture);
    // Internal format of 32-bit BGRA pixels: GL_RGBA where the device takes
    // BGRA data into RGBA storage, GL_BGRA_EXT otherwise.
    u32 bgraInternalFormat() const;

    Mutex m_textureUploadLock;
    SafeArray<textureGLES2> m_textureUploads;
    Mutex m_textureCleanupLock;
    SafeArray<BasePlatformTexture*> m_textureCleanups;
    bool m_s3tcSupported = false;
    bool m_pvrtcSupported = false;
    bool m_bgraIntoRGBA = false;

    // ---- Render targets, scene copies and screenshots: state ----

    // Frame buffers by (colour texture << 32) | depth render buffer, in 37
    // buckets. The destructor frees the nodes only: the GL frame buffers are
    // deleted by clearFrameBufferHashTable while the context is current.
    struct FrameBufferCache
    {
        struct Node
        {
            u64 m_key = 0;
            u32 m_glName = 0;
            Node* m_next = nullptr;
        };
        Node* m_buckets[FrameBufferBucketCount] = {};
        u32 m_count = 0;

        FrameBufferCache() = default;
        FrameBufferCache(const FrameBufferCache&) = delete;
        FrameBufferCache& operator=(const FrameBufferCache&) = delete;
        ~FrameBufferCache();
        // The frame buffer of the key, 0 when none.
        u32 find(u64 key) const;
        // False (nothing kept) when no node could be allocated.
        bool insert(u64 key, u32 glName);
        // Frees every node, handing each GL name to deleteName first (null: none).
        void clear(void (*deleteName)(u32));
        // The same for the frame buffers of one colour texture; their count.
        u32 removeColour(u32 colourName, void (*deleteName)(u32));
    };
    // The capture buffer and the screenshot texture; the destructor frees
    // what the device code did not release.
    struct ScreenshotStorage
    {
        u8* m_captureBuffer = nullptr;
        Texture* m_texture = nullptr;

        ScreenshotStorage() = default;
        ScreenshotStorage(const ScreenshotStorage&) = delete;
        ScreenshotStorage& operator=(const ScreenshotStorage&) = delete;
        ~ScreenshotStorage();
    };
    // Binds the cached frame buffer of (colour, depth) or makes it; a new
    // one is checked once for completeness (logged when incomplete).
    void bindFrameBuffer(u32 colourName, u32 depthName);
    // Rebuilds the buffers when colour 0 does not have the screen size.
    void matchRenderBuffersToScreen();

    TextureBuffer m_colorBuffers[RenderBufferCount];
    DepthBuffer m_depthBuffers[DepthBufferCount];
    TextureBuffer* m_renderBuffers[RenderBufferCount] = {};
    DepthBuffer* m_mainDepthBuffer = nullptr;
    DepthBuffer* m_secondDepthBuffer = nullptr;
    TextureBuffer* m_currentColorBuffer = nullptr;
    DepthBuffer* m_currentDepthBuffer = nullptr;
    FrameBufferCache m_frameBuffers;
    u32 m_frontLightSelector = 0;
    u32 m_backLightSelector = 0;
    u32 m_screenTransitionType = 0;
    ScreenshotStorage m_screenshot;
    u32 m_captureWidth = ScreenshotCaptureWidth;
    u32 m_captureHeight = ScreenshotCaptureHeight;
    u32 m_savedScreenWidth = 0;
    u32 m_savedScreenHeight = 0;
    bool m_savedCaptureFlag = false;
    bool m_captureFlag = false;
    bool m_screenshotCapturing = false;
    bool m_screenshotBlending = false;
    bool m_screenshotAvailable = false;
    bool m_screenshotValid = false;

    // ---- Post-effect passes: state ----

    // Blend mode and depth test off on a pass's draw-call state, applied.
    void setAfxPassState(DrawCallStateCache& state, GFX_BLENDMODE blend);
    // The Regular-pass viewport as a post pass found it, and whether the
    // Regular pass had set one.
    struct SavedRegularPassViewport
    {
        GFX_Viewport m_viewport;
        bool m_saved = false;
    };
    SavedRegularPassViewport saveRegularPassViewport() const
    {
        return {m_regularPassViewport, m_regularPassViewportSaved};
    }
    // Makes the viewport the Regular-pass viewport again (the passes' own
    // viewports would otherwise replace it while the Regular pass is current).
    void restoreRegularPassViewport(const SavedRegularPassViewport& saved);
    TextureBuffer* m_afxBlurResult = nullptr;
    TextureBuffer* m_afxSceneCopy = nullptr;
    f64 m_afxOldTVFlashTime = 0.0;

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
    // Until the Regular pass sets its first viewport, passes draw over their
    // whole target.
    bool m_regularPassViewportSaved = false;
    u32 m_currentTargetWidth = 1280;
    u32 m_currentTargetHeight = 720;

    String8 m_frameDumpPath;
    u32 m_presentCount = 0;
    u32 m_dumpCount = 0;
    bool m_initialized = false;
    u32 m_vertexUniformVectorLimit = 0;
    u32 m_vertexUniformVectors = 0;
    void* m_window = nullptr;
    // Whether the objects that setBackground releases exist.
    bool m_inForeground = false;
    TextureUnitStates m_textureUnits;
    GLPendingVertexBuffers m_pendingVertexBuffers;
    GLPendingIndexBuffers m_pendingIndexBuffers;
};
// Instantiated once, in GFXAdapter_Common.cpp.
extern template class GFXAdapter_Common<GFXAdapter_OpenGLES2>;
} // namespace ZOR
