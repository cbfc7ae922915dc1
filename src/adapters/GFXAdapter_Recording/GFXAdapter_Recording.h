#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/RenderPass.h"

// A graphics adapter that draws nothing and records every call it receives
// that draws, sets state, changes targets or creates, locks and releases
// buffers, textures and shaders. It is the device-free back end of the
// renderer: tests drive the platform-independent half through it and read
// the call log (compact records, each with a readable form for failure
// messages).
//
// Its answers are neutral and settable: screen and pass-buffer sizes,
// isForceWriteAlpha, isDeviceLost, whether materials bind. Buffer locks
// hand out real memory that the adapter owns until the buffer is released
// (or the adapter destroyed), so what a caller writes can be read back.

namespace ZOR
{
class GFXAdapter_Recording : public GFXAdapter
{
public:
    enum Call : u32
    {
        Call_Clear,
        Call_SetDrawCallState,
        Call_ApplyDrawCallState,
        Call_RestoreDrawCallState,
        Call_SetRenderTargetForPass,
        Call_ResolveRenderTargetForPass,
        Call_SetRenderContext,
        Call_Resolve,
        Call_BeginGPUEvent,
        Call_EndGPUEvent,
        Call_UpdateShaderScreenDimension,
        Call_BeginSceneRendering,
        Call_EndSceneRendering,
        Call_DrawViewFrame,
        Call_Init2DRender,
        Call_InitGameUI2DRender,
        Call_End2DRender,
        Call_DrawAFXPostProcess,
        Call_BlurFluidRenderBuffer,
        Call_CreateVertexBuffer,
        Call_ReleaseVertexBuffer,
        Call_LockVertexBuffer,
        Call_UnlockVertexBuffer,
        Call_CreateIndexBuffer,
        Call_ReleaseIndexBuffer,
        Call_LockIndexBuffer,
        Call_UnlockIndexBuffer,
        Call_SetVertexBuffer,
        Call_SetIndexBuffer,
        Call_SetVertexFormat,
        Call_DrawPrimitive,
        Call_DrawVertexBuffer,
        Call_DrawScreenQuad,
        Call_DrawQuad2D,
        Call_Draw3DQuad,
        Call_DrawFrameBlendQuad,
        Call_DrawMesh,
        Call_DrawTrail3D,
        Call_ShaderBezierPatchSendBuffer,
        Call_SetGfxMaterial,
        Call_SetGfxMatDefault,
        Call_SetGlobalColor,
        Call_SetFogColor,
        Call_SetupViewport,
        Call_SetScissorRect,
        Call_BindTexture,
        Call_SetTexture,
        Call_LoadFromMemory,
        Call_CleanupTexture,
        Call_CreateRenderTarget,
        Call_LoadShader,
        Call_ReleaseShader,
        Call_SetVertexShaderConstantF,
        Call_SetPixelShaderConstantF,
        Call_CopyScene,
        Call_DrawScreenTransition,
        Call_CopyRenderTargetToScreenshot,
        Call_CopyScreenshotSurfaceToRGBABuffer,
        Call_ReleaseScreenshotSurface,
        Call_Present,
        Call_ResetDevice,
        Call_Count,
    };

    // One call. The meaning of the numbers depends on the call (see
    // toString): m_u holds unsigned arguments (pass, groups, counts, sizes,
    // marker), m_f float arguments (colours, positions), m_ptr the object the
    // call names (buffer, texture, target, material, view).
    struct Record
    {
        static constexpr u32 NameSize = 32;

        Call m_call = Call_Count;
        u32 m_u[4] = {0, 0, 0, 0};
        f32 m_f[6] = {0, 0, 0, 0, 0, 0};
        const void* m_ptr = nullptr;
        // The adapter's current pass when the call arrived.
        GFX_ZLIST_PASS_TYPE m_pass = GFX_ZLIST_PASS_REGULAR;
        // A copy of the draw-call state the call takes (or the draw context's).
        bool m_hasState = false;
        DrawCallStateCache m_state;
        // A copy of the render context of setRenderContext.
        bool m_hasContext = false;
        RenderContext m_context;
        // The GPU event's name (cut to fit).
        char m_name[NameSize] = {};
        // A copy of the merged post effect of DrawAFXPostProcess (the caller's
        // object lives only for the call).
        bool m_hasPostProcess = false;
        AFXPostProcess m_postProcess;

        // A readable form, e.g. "SetRenderTargetForPass(pass 2, flag 0)".
        String8 toString() const;
    };

    GFXAdapter_Recording();
    ~GFXAdapter_Recording() override;

    // ---- The log. ----------------------------------------------------------

    const vector<Record>& getRecords() const { return m_records; }
    u32 getRecordCount() const { return m_records.size(); }
    const Record& getRecord(u32 i) const { return m_records[i]; }
    // Empties the log and sets the call counts back to 0.
    void clearRecords();
    // Whether calls are stored in the log (true by default). When off, every
    // call not ignored is only counted: the adapter then costs next to nothing
    // beside its caller, which is what a benchmark of the caller wants.
    void setKeepsRecords(bool keeps) { m_keepsRecords = keeps; }
    // The calls of one kind, and of every kind, received since the last
    // clearRecords and not ignored, whether stored or only counted.
    u32 getCallCount(Call call) const { return call < Call_Count ? m_callCounts[call] : 0; }
    u32 getCallCount() const;
    // The number of records of one kind.
    u32 count(Call call) const;
    // The index of the first record of a kind at or after 'from'; the record
    // count when there is none.
    u32 find(Call call, u32 from = 0) const;
    // Every record's readable form, one a line.
    String8 dump() const;
    // The name of a call kind.
    static const char* callName(Call call);
    // Calls not to record (e.g. noisy buffer calls): bit n for Call n.
    void setIgnoredCalls(u64 mask) { m_ignored = mask; }

    // ---- Neutral answers that tests set. -----------------------------------

    void setDeviceLost(bool lost) { m_deviceLost = lost; }
    void setForceWriteAlpha(bool on) { m_forceWriteAlpha = on; }
    // Whether setGfxMaterial and setGfxMatDefault report the material bound.
    void setMaterialBinds(bool binds) { m_materialBinds = binds; }
    // Whether createRenderTarget makes a target (true by default).
    void setCreatesRenderTargets(bool creates) { m_createsRenderTargets = creates; }
    void setPassSizes(u32 width, u32 height)
    {
        m_passWidth = width;
        m_passHeight = height;
    }
    // The loadShader answer (true by default).
    void setShaderLoads(bool loads) { m_shaderLoads = loads; }

    // ---- GFXAdapter. -------------------------------------------------------

    // The overloads this adapter does not override stay visible.
    using GFXAdapter::bindTexture;
    using GFXAdapter::createIndexBuffer;
    using GFXAdapter::createVertexBuffer;
    using GFXAdapter::UnlockVertexBuffer;

    [[nodiscard]] bool init() override;
    const char* getRenderName() override { return "Recording"; }
    void clear(u32 buffers, f32 r, f32 g, f32 b, f32 a) override;
    void DrawAFXPostProcess(RenderPassContext& ctx, AFXPostProcess& postProcess) override;
    void blurFluidRenderBuffer(RenderPassContext& ctx) override;
    void resolve(RenderTarget* target) override;
    WorldViewProj* getWorldViewProjMatrix() override { return &m_worldViewProj; }
    void updateShaderScreenDimension(u32 width, u32 height) override;
    void drawScreenQuad(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, u32 color,
                        bool noTexture) override;
    // Records x, y, width, height, z and angle in m_f[0..5], the colour in
    // m_u[0] and whether the two UV corners were given in m_u[1] and m_u[2].
    void drawQuad2D(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, f32 angle, const Vec2d& pivot,
                    u32 color, const Texture* texture, const Vec2d* uvStart, const Vec2d* uvEnd) override;
    void draw3DQuad(DrawCallContext& dc, Quad3DPrim* quad) override;
    void drawFrameBlendQuad(DrawCallContext& dc, QuadFrameBlendPrim* quad) override;
    void init2DRender() override;
    void end2DRender() override;
    void initGameUI2DRender() override;
    void applyDrawCallState(DrawCallStateCache& state, DrawCallStateCache& previous, bool force) override;
    void restoreDrawCallState(DrawCallStateCache& state, DrawCallStateCache& previous, bool force) override;
    void SetDrawCallState(DrawCallStateCache& state, u32 groups, bool force) override;
    void setScissorRect(GFX_RECT* rect) override;
    void cleanupTexture(Texture* texture) override;
    void DrawPrimitive(DrawCallContext& dc, PRIMITIVETYPE type, const void* vertices, u32 count) override;
    void setupViewport(const GFX_RECT* rect) override;
    bool setGfxMaterial(DrawCallContext& dc, const GFX_MATERIAL& material) override;
    bool setGfxMatDefault(DrawCallContext& dc) override;
    void loadFromMemory(const void* pixels, const Size& size, Texture* texture, Texture::PixFormat format,
                        bool generateMips, u32 mipLevels) override;
    void SetTexture(u32 slot, const Texture* texture, bool linear) override;
    RenderTarget* createRenderTarget(RenderTargetInfo& info) override;
    void setRenderContext(RenderContext& context) override;
    void present() override;
    void beginSceneRendering(View& view) override;
    void endSceneRendering(View& view) override;
    bool isDeviceLost() override { return m_deviceLost; }
    bool resetDevice() override;
    u32 getLightPassWidth() const override { return m_passWidth; }
    u32 getLightPassHeight() const override { return m_passHeight; }
    u32 getQrtLightPassWidth() const override { return m_passWidth / 4; }
    u32 getQrtLightPassHeight() const override { return m_passHeight / 4; }
    u32 getReflectionPassWidth() const override { return m_passWidth; }
    u32 getReflectionPassHeight() const override { return m_passHeight; }
    u32 getRefractionPassWidth() const override { return m_passWidth; }
    u32 getRefractionPassHeight() const override { return m_passHeight; }
    u32 getFluidPassWidth() const override { return m_passWidth; }
    u32 getFluidPassHeight() const override { return m_passHeight; }
    void copyScene() override;
    void drawScreenTransition(f32 t) override;
    void setVertexFormat(u32 format) override;
    void releaseShader(ZOR_shader* shader) override;
    [[nodiscard]] bool loadShader(ZOR_shader* shader) override;
    void shaderBezierPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer, const GFX_MATERIAL& material,
                                     u32 hDiv, u32 vDiv, bool swapUV, u32* counts) override;
    void drawTrail3D(PrimitiveContext& pc, const GFX_MATERIAL* material, Color color, const SafeArray<Vec3d>& vertices,
                     f32 startAlpha, f32 endAlpha, f32 shading) override;
    void createVertexBuffer(ZOR_VertexBuffer* buffer) override;
    void releaseVertexBuffer(ZOR_VertexBuffer* buffer) override;
    void LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32 offset, u32 size, u32 flags) override;
    void UnlockVertexBuffer(ZOR_VertexBuffer* buffer) override;
    void setIndexBuffer(ZOR_IndexBuffer* buffer) override;
    void createIndexBuffer(ZOR_IndexBuffer* buffer) override;
    void releaseIndexBuffer(ZOR_IndexBuffer* buffer) override;
    void LockIndexBuffer(ZOR_IndexBuffer* buffer, void** out) override;
    void UnlockIndexBuffer(ZOR_IndexBuffer* buffer) override;
    void setVertexBuffer(ZOR_VertexBuffer* buffer) override;
    void DrawVertexBuffer(DrawCallContext& dc, PRIMITIVETYPE type, u32 vertexStart, u32 vertexCount) override;
    void drawMesh(const PrimitiveContext& pc, ZOR_Mesh& mesh) override;
    void setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    void setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount) override;
    bool isForceWriteAlpha() override { return m_forceWriteAlpha; }
    void seForceWriteAplha(bool on) override { m_forceWriteAlpha = on; }
    void beginGPUEvent(const char* name, GPU_MARKER marker) override;
    void endGPUEvent(GPU_MARKER marker) override;
    void setRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass, bool flag) override;
    void resolveRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass) override;
    void bindTexture(u32 slot, Texture* texture, bool linear, GFX_TEXADRESSMODE u, GFX_TEXADRESSMODE v) override;
    void setGlobalColor(const Color& color) override;
    void setFogColor(const Color& color) override;
    void copyRenderTargetToScreenshot(RenderPassContext& ctx, u32 width, u32 height) override;
    void copyScreenshotSurfaceToRGBABuffer(u32* buffer, u32 width, u32 height) override;
    void releaseScreenshotSurface() override;
    void drawViewFrame(View& view) override;

private:
    // Appends a record of 'call' (unless ignored) and returns it; null when
    // ignored or when the log cannot grow.
    Record* add(Call call, const void* ptr = nullptr);
    // The memory a buffer's lock hands out, made on first lock and freed at
    // release.
    struct BufferMemory
    {
        const void* m_buffer;
        u8* m_memory;
    };
    u8* memoryFor(const void* buffer, u32 bytes);
    void freeMemoryOf(const void* buffer);

    vector<Record> m_records;
    vector<BufferMemory> m_bufferMemory;
    u64 m_ignored = 0;
    u32 m_callCounts[Call_Count] = {};
    bool m_keepsRecords = true;
    u64 m_nextHandle = 0;
    u32 m_passWidth = 0;
    u32 m_passHeight = 0;
    bool m_deviceLost = false;
    bool m_forceWriteAlpha = false;
    bool m_materialBinds = true;
    bool m_createsRenderTargets = true;
    bool m_shaderLoads = true;
};
} // namespace ZOR
