#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"

#include "core/log/Log.h"
#include "core/math/Vec2d.h"
#include "core/memory/Memory.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/ZOR_IndexBuffer.h"
#include "engine/display/ZOR_VertexBuffer.h"

#include <cstring>

namespace ZOR
{
namespace
{
const char* const CallNames[] = {
    "Clear",
    "SetDrawCallState",
    "ApplyDrawCallState",
    "RestoreDrawCallState",
    "SetRenderTargetForPass",
    "ResolveRenderTargetForPass",
    "SetRenderContext",
    "Resolve",
    "BeginGPUEvent",
    "EndGPUEvent",
    "UpdateShaderScreenDimension",
    "BeginSceneRendering",
    "EndSceneRendering",
    "DrawViewFrame",
    "Init2DRender",
    "InitGameUI2DRender",
    "End2DRender",
    "DrawAFXPostProcess",
    "BlurFluidRenderBuffer",
    "CreateVertexBuffer",
    "ReleaseVertexBuffer",
    "LockVertexBuffer",
    "UnlockVertexBuffer",
    "CreateIndexBuffer",
    "ReleaseIndexBuffer",
    "LockIndexBuffer",
    "UnlockIndexBuffer",
    "SetVertexBuffer",
    "SetIndexBuffer",
    "SetVertexFormat",
    "DrawPrimitive",
    "DrawVertexBuffer",
    "DrawScreenQuad",
    "DrawQuad2D",
    "Draw3DQuad",
    "DrawFrameBlendQuad",
    "DrawMesh",
    "DrawTrail3D",
    "ShaderBezierPatchSendBuffer",
    "SetGfxMaterial",
    "SetGfxMatDefault",
    "SetGlobalColor",
    "SetFogColor",
    "SetupViewport",
    "SetScissorRect",
    "BindTexture",
    "SetTexture",
    "LoadFromMemory",
    "CleanupTexture",
    "CreateRenderTarget",
    "LoadShader",
    "ReleaseShader",
    "SetVertexShaderConstantF",
    "SetPixelShaderConstantF",
    "CopyScene",
    "DrawScreenTransition",
    "CopyRenderTargetToScreenshot",
    "CopyScreenshotSurfaceToRGBABuffer",
    "ReleaseScreenshotSurface",
    "Present",
    "ResetDevice",
};
static_assert(sizeof(CallNames) / sizeof(CallNames[0]) == GFXAdapter_Recording::Call_Count, "one name per call");
// A rectangle as left, top, right, bottom; nothing for a null one.
void copyRect(GFXAdapter_Recording::Record* rec, const GFX_RECT* rect)
{
    if (rec == nullptr || rect == nullptr)
        return;
    rec->m_u[0] = static_cast<u32>(rect->left);
    rec->m_u[1] = static_cast<u32>(rect->top);
    rec->m_u[2] = static_cast<u32>(rect->right);
    rec->m_u[3] = static_cast<u32>(rect->bottom);
}
} // namespace

const char* GFXAdapter_Recording::callName(Call call)
{
    return call < Call_Count ? CallNames[call] : "?";
}

String8 GFXAdapter_Recording::Record::toString() const
{
    String8 text;
    text.setTextFormat("%s(u %u %u %u %u, f %g %g %g %g %g %g, pass %u", callName(m_call), m_u[0], m_u[1], m_u[2],
                       m_u[3], static_cast<double>(m_f[0]), static_cast<double>(m_f[1]), static_cast<double>(m_f[2]),
                       static_cast<double>(m_f[3]), static_cast<double>(m_f[4]), static_cast<double>(m_f[5]),
                       static_cast<u32>(m_pass));
    if (m_name[0] != '\0')
    {
        text += ", \"";
        text += m_name;
        text += "\"";
    }
    if (m_hasState)
    {
        String8 state;
        state.setTextFormat(
            ", state colour 0x%x blend %u/%u alphaTest %u ref %u depth %u/%u func 0x%x stencil %u "
            "func 0x%x ops %u/%u/%u ref 0x%x masks 0x%x/0x%x cull %u set 0x%x restore 0x%x",
            m_state.m_colorWriteMask, m_state.m_blendMode, m_state.m_alphaMaskMode, m_state.m_alphaTestEnable,
            m_state.m_alphaRef, m_state.m_depthTestEnable, m_state.m_depthWriteEnable, m_state.m_depthFunc,
            m_state.m_stencilEnable, m_state.m_stencilFunc, m_state.m_stencilPassOp, m_state.m_stencilDepthFailOp,
            m_state.m_stencilFailOp, m_state.m_stencilRef, m_state.m_stencilReadMask, m_state.m_stencilWriteMask,
            m_state.m_cullMode, m_state.m_setGroups, m_state.m_restoreGroups);
        text += state;
    }
    if (m_hasContext)
    {
        String8 context;
        context.setTextFormat(", context colour %s depth %s viewport %u %u %u %u set %u",
                              m_context.m_colorTarget != nullptr ? "yes" : "no",
                              m_context.m_depthTarget != nullptr ? "yes" : "no", m_context.m_viewportX,
                              m_context.m_viewportY, m_context.m_viewportWidth, m_context.m_viewportHeight,
                              m_context.m_viewportSet);
        text += context;
    }
    text += ")";
    return text;
}

GFXAdapter_Recording::GFXAdapter_Recording() = default;

GFXAdapter_Recording::~GFXAdapter_Recording()
{
    // Buffers still alive at the end keep no device memory.
    for (u32 i = 0; i < m_bufferMemory.size(); ++i)
        Memory::free(m_bufferMemory[i].m_memory);
    m_bufferMemory.clear();
    destroyMaskBuffer();
    releaseGenericTextures();
    removePatchGridInternalBuffers();
    removeSpriteIndexBuffer();
    m_vertexBufferManager.deleteDynamicRingVB();
}

GFXAdapter_Recording::Record* GFXAdapter_Recording::add(Call call, const void* ptr)
{
    if (call < 64 && (m_ignored & (u64(1) << call)) != 0)
        return nullptr;
    if (call < Call_Count)
        ++m_callCounts[call];
    if (!m_keepsRecords)
        return nullptr;
    Record record;
    record.m_call = call;
    record.m_ptr = ptr;
    record.m_pass = m_currentPass;
    if (!m_records.push_back(record))
    {
        ZOR_LOG_ERROR("GFXAdapter_Recording: no memory for the call log");
        return nullptr;
    }
    return &m_records[m_records.size() - 1];
}

void GFXAdapter_Recording::clearRecords()
{
    m_records.clear();
    for (u32& calls : m_callCounts)
        calls = 0;
}

u32 GFXAdapter_Recording::getCallCount() const
{
    u32 total = 0;
    for (u32 calls : m_callCounts)
        total += calls;
    return total;
}

u32 GFXAdapter_Recording::count(Call call) const
{
    u32 n = 0;
    for (u32 i = 0; i < m_records.size(); ++i)
        n += m_records[i].m_call == call ? 1 : 0;
    return n;
}

u32 GFXAdapter_Recording::find(Call call, u32 from) const
{
    for (u32 i = from; i < m_records.size(); ++i)
    {
        if (m_records[i].m_call == call)
            return i;
    }
    return m_records.size();
}

String8 GFXAdapter_Recording::dump() const
{
    String8 text;
    for (u32 i = 0; i < m_records.size(); ++i)
    {
        text += m_records[i].toString();
        text += "\n";
    }
    return text;
}

u8* GFXAdapter_Recording::memoryFor(const void* buffer, u32 bytes)
{
    for (u32 i = 0; i < m_bufferMemory.size(); ++i)
    {
        if (m_bufferMemory[i].m_buffer == buffer)
            return m_bufferMemory[i].m_memory;
    }
    // At least one byte, so that an empty buffer still maps somewhere.
    u8* memory = static_cast<u8*>(Memory::mallocCategory(bytes != 0 ? bytes : 1, MemoryId::mId_GfxAdapter));
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, bytes != 0 ? bytes : 1);
    if (!m_bufferMemory.push_back(BufferMemory{buffer, memory}))
    {
        Memory::free(memory);
        return nullptr;
    }
    return memory;
}

void GFXAdapter_Recording::freeMemoryOf(const void* buffer)
{
    for (u32 i = 0; i < m_bufferMemory.size(); ++i)
    {
        if (m_bufferMemory[i].m_buffer != buffer)
            continue;
        Memory::free(m_bufferMemory[i].m_memory);
        m_bufferMemory[i] = m_bufferMemory[m_bufferMemory.size() - 1];
        m_bufferMemory.pop_back();
        return;
    }
}

bool GFXAdapter_Recording::init()
{
    preInitDriver();
    postInitDriver();
    return true;
}

void GFXAdapter_Recording::clear(u32 buffers, f32 r, f32 g, f32 b, f32 a)
{
    if (Record* rec = add(Call_Clear))
    {
        rec->m_u[0] = buffers;
        rec->m_f[0] = r;
        rec->m_f[1] = g;
        rec->m_f[2] = b;
        rec->m_f[3] = a;
    }
}

void GFXAdapter_Recording::DrawAFXPostProcess(RenderPassContext& ctx, AFXPostProcess& postProcess)
{
    if (Record* rec = add(Call_DrawAFXPostProcess))
    {
        rec->m_hasState = true;
        rec->m_state = ctx.m_state;
        rec->m_hasPostProcess = true;
        rec->m_postProcess = postProcess;
    }
}

void GFXAdapter_Recording::blurFluidRenderBuffer(RenderPassContext&)
{
    add(Call_BlurFluidRenderBuffer);
}

void GFXAdapter_Recording::resolve(RenderTarget* target)
{
    add(Call_Resolve, target);
}

void GFXAdapter_Recording::updateShaderScreenDimension(u32 width, u32 height)
{
    if (Record* rec = add(Call_UpdateShaderScreenDimension))
    {
        rec->m_u[0] = width;
        rec->m_u[1] = height;
    }
}

namespace
{
void copyState(GFXAdapter_Recording::Record* rec, const DrawCallContext& dc)
{
    rec->m_hasState = true;
    rec->m_state = dc.m_stateCache;
}
} // namespace

void GFXAdapter_Recording::drawScreenQuad(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, u32 color,
                                          bool noTexture)
{
    if (Record* rec = add(Call_DrawScreenQuad))
    {
        copyState(rec, dc);
        rec->m_f[0] = px;
        rec->m_f[1] = py;
        rec->m_f[2] = width;
        rec->m_f[3] = height;
        rec->m_f[4] = z;
        rec->m_u[0] = color;
        rec->m_u[1] = noTexture ? 1 : 0;
    }
}

void GFXAdapter_Recording::drawQuad2D(DrawCallContext& dc, f32 px, f32 py, f32 width, f32 height, f32 z, f32 angle,
                                      const Vec2d& pivot, u32 color, const Texture* texture, const Vec2d* uvStart,
                                      const Vec2d* uvEnd)
{
    (void)pivot;
    if (Record* rec = add(Call_DrawQuad2D, texture))
    {
        copyState(rec, dc);
        rec->m_f[0] = px;
        rec->m_f[1] = py;
        rec->m_f[2] = width;
        rec->m_f[3] = height;
        rec->m_f[4] = z;
        rec->m_f[5] = angle;
        rec->m_u[0] = color;
        rec->m_u[1] = uvStart != nullptr ? 1 : 0;
        rec->m_u[2] = uvEnd != nullptr ? 1 : 0;
    }
}

void GFXAdapter_Recording::draw3DQuad(DrawCallContext& dc, Quad3DPrim* quad)
{
    if (Record* rec = add(Call_Draw3DQuad, quad))
        copyState(rec, dc);
}

void GFXAdapter_Recording::drawFrameBlendQuad(DrawCallContext& dc, QuadFrameBlendPrim* quad)
{
    if (Record* rec = add(Call_DrawFrameBlendQuad, quad))
        copyState(rec, dc);
}

void GFXAdapter_Recording::init2DRender()
{
    add(Call_Init2DRender);
}

void GFXAdapter_Recording::end2DRender()
{
    add(Call_End2DRender);
}

void GFXAdapter_Recording::initGameUI2DRender()
{
    add(Call_InitGameUI2DRender);
    // As a platform does: the 2D set-up reads and clears the flag.
    m_resolutionChanged = false;
}

void GFXAdapter_Recording::applyDrawCallState(DrawCallStateCache& state, DrawCallStateCache&, bool force)
{
    if (Record* rec = add(Call_ApplyDrawCallState))
    {
        rec->m_hasState = true;
        rec->m_state = state;
        rec->m_u[0] = force ? 1 : 0;
    }
}

void GFXAdapter_Recording::restoreDrawCallState(DrawCallStateCache& state, DrawCallStateCache&, bool force)
{
    if (Record* rec = add(Call_RestoreDrawCallState))
    {
        rec->m_hasState = true;
        rec->m_state = state;
        rec->m_u[0] = force ? 1 : 0;
    }
}

void GFXAdapter_Recording::SetDrawCallState(DrawCallStateCache& state, u32 groups, bool force)
{
    if (Record* rec = add(Call_SetDrawCallState))
    {
        rec->m_hasState = true;
        rec->m_state = state;
        rec->m_u[0] = groups;
        rec->m_u[1] = force ? 1 : 0;
    }
}

void GFXAdapter_Recording::setScissorRect(GFX_RECT* rect)
{
    copyRect(add(Call_SetScissorRect), rect);
}

void GFXAdapter_Recording::cleanupTexture(Texture* texture)
{
    add(Call_CleanupTexture, texture);
}

void GFXAdapter_Recording::DrawPrimitive(DrawCallContext& dc, PRIMITIVETYPE type, const void* vertices, u32 count)
{
    if (Record* rec = add(Call_DrawPrimitive, vertices))
    {
        copyState(rec, dc);
        rec->m_u[0] = static_cast<u32>(type);
        rec->m_u[1] = count;
    }
}

void GFXAdapter_Recording::setupViewport(const GFX_RECT* rect)
{
    GFXAdapter::setupViewport(rect);
    copyRect(add(Call_SetupViewport), rect);
}

bool GFXAdapter_Recording::setGfxMaterial(DrawCallContext& dc, const GFX_MATERIAL& material)
{
    if (Record* rec = add(Call_SetGfxMaterial, &material))
        copyState(rec, dc);
    return m_materialBinds;
}

bool GFXAdapter_Recording::setGfxMatDefault(DrawCallContext& dc)
{
    if (Record* rec = add(Call_SetGfxMatDefault))
        copyState(rec, dc);
    return m_materialBinds;
}

void GFXAdapter_Recording::loadFromMemory(const void* pixels, const Size& size, Texture* texture,
                                          Texture::PixFormat format, bool generateMips, u32 mipLevels)
{
    if (Record* rec = add(Call_LoadFromMemory, texture))
    {
        rec->m_u[0] = static_cast<u32>(format);
        rec->m_u[1] = generateMips ? 1 : 0;
        rec->m_u[2] = mipLevels;
        rec->m_f[0] = size.m_width;
        rec->m_f[1] = size.m_height;
        // The first pixel's four bytes, packed red first.
        if (pixels != nullptr && format == Texture::PF_RGBA && size.m_width >= 1.0f && size.m_height >= 1.0f)
        {
            const u8* p = static_cast<const u8*>(pixels);
            rec->m_u[3] = (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]);
        }
    }
    // A texture loaded from memory is a live texture: keep a copy of its
    // pixels so tests can read every one.
    if (texture != nullptr && pixels != nullptr && format == Texture::PF_RGBA)
    {
        const u32 bytes = static_cast<u32>(size.m_width) * static_cast<u32>(size.m_height) * 4;
        u8* copy = bytes != 0 ? static_cast<u8*>(Memory::mallocCategory(bytes, MemoryId::mId_Texture)) : nullptr;
        if (copy != nullptr)
            std::memcpy(copy, pixels, bytes);
        texture->setPixelCopy(copy);
    }
}

void GFXAdapter_Recording::SetTexture(u32 slot, const Texture* texture, bool linear)
{
    if (Record* rec = add(Call_SetTexture, texture))
    {
        rec->m_u[0] = slot;
        rec->m_u[1] = linear ? 1 : 0;
    }
}

RenderTarget* GFXAdapter_Recording::createRenderTarget(RenderTargetInfo& info)
{
    RenderTarget* target = nullptr;
    if (m_createsRenderTargets)
        target = new (MemoryId::mId_Texture) RenderTarget(info);
    if (Record* rec = add(Call_CreateRenderTarget, target))
    {
        rec->m_u[0] = info.m_width;
        rec->m_u[1] = info.m_height;
        rec->m_u[2] = info.m_value3;
        rec->m_u[3] = info.m_value4;
    }
    return target;
}

void GFXAdapter_Recording::setRenderContext(RenderContext& context)
{
    if (Record* rec = add(Call_SetRenderContext, context.m_colorTarget))
    {
        rec->m_hasContext = true;
        rec->m_context = context;
    }
}

void GFXAdapter_Recording::present()
{
    add(Call_Present);
}

bool GFXAdapter_Recording::resetDevice()
{
    add(Call_ResetDevice);
    return true;
}

void GFXAdapter_Recording::beginSceneRendering(View& view)
{
    add(Call_BeginSceneRendering, &view);
}

void GFXAdapter_Recording::endSceneRendering(View& view)
{
    add(Call_EndSceneRendering, &view);
}

void GFXAdapter_Recording::copyScene()
{
    add(Call_CopyScene);
}

void GFXAdapter_Recording::drawScreenTransition(f32 t)
{
    if (Record* rec = add(Call_DrawScreenTransition))
        rec->m_f[0] = t;
}

void GFXAdapter_Recording::setVertexFormat(u32 format)
{
    if (Record* rec = add(Call_SetVertexFormat))
        rec->m_u[0] = format;
}

void GFXAdapter_Recording::releaseShader(ZOR_shader* shader)
{
    add(Call_ReleaseShader, shader);
}

bool GFXAdapter_Recording::loadShader(ZOR_shader* shader)
{
    add(Call_LoadShader, shader);
    return m_shaderLoads;
}

void GFXAdapter_Recording::shaderBezierPatchSendBuffer(DrawCallContext& dc, GFXAdapter_shaderBuffer* buffer,
                                                       const GFX_MATERIAL&, u32 hDiv, u32 vDiv, bool swapUV,
                                                       u32* counts)
{
    if (Record* rec = add(Call_ShaderBezierPatchSendBuffer, buffer))
    {
        copyState(rec, dc);
        rec->m_u[0] = hDiv;
        rec->m_u[1] = vDiv;
        rec->m_u[2] = swapUV ? 1 : 0;
        rec->m_u[3] = counts != nullptr ? 1 : 0;
    }
}

void GFXAdapter_Recording::drawTrail3D(PrimitiveContext&, const GFX_MATERIAL* material, Color color,
                                       const SafeArray<Vec3d>& vertices, f32 startAlpha, f32 endAlpha, f32 shading)
{
    if (Record* rec = add(Call_DrawTrail3D, material))
    {
        rec->m_u[0] = vertices.size();
        rec->m_f[0] = color.m_r;
        rec->m_f[1] = color.m_g;
        rec->m_f[2] = color.m_b;
        rec->m_f[3] = startAlpha;
        rec->m_f[4] = endAlpha;
        rec->m_f[5] = shading;
    }
}

void GFXAdapter_Recording::createVertexBuffer(ZOR_VertexBuffer* buffer)
{
    // As a device would: the buffer gets a handle, so its release comes here.
    buffer->m_deviceHandle = ++m_nextHandle;
    if (Record* rec = add(Call_CreateVertexBuffer, buffer))
    {
        rec->m_u[0] = buffer->m_nVertex;
        rec->m_u[1] = buffer->m_stride;
        rec->m_u[2] = buffer->m_size;
    }
}

void GFXAdapter_Recording::releaseVertexBuffer(ZOR_VertexBuffer* buffer)
{
    add(Call_ReleaseVertexBuffer, buffer);
    freeMemoryOf(buffer);
    buffer->m_deviceHandle = 0;
}

void GFXAdapter_Recording::LockVertexBuffer(ZOR_VertexBuffer* buffer, void** out, u32 offset, u32 size, u32 flags)
{
    if (Record* rec = add(Call_LockVertexBuffer, buffer))
    {
        rec->m_u[0] = offset;
        rec->m_u[1] = size;
        rec->m_u[2] = flags;
    }
    // The whole buffer is one block; the lock hands out the part asked for.
    u8* memory = memoryFor(buffer, buffer->m_size);
    if (memory == nullptr || offset > buffer->m_size)
    {
        *out = nullptr;
        return;
    }
    *out = memory + offset;
}

void GFXAdapter_Recording::UnlockVertexBuffer(ZOR_VertexBuffer* buffer)
{
    add(Call_UnlockVertexBuffer, buffer);
}

void GFXAdapter_Recording::setIndexBuffer(ZOR_IndexBuffer* buffer)
{
    add(Call_SetIndexBuffer, buffer);
}

void GFXAdapter_Recording::createIndexBuffer(ZOR_IndexBuffer* buffer)
{
    buffer->m_deviceHandle = ++m_nextHandle;
    if (Record* rec = add(Call_CreateIndexBuffer, buffer))
        rec->m_u[0] = buffer->m_nIndices;
}

void GFXAdapter_Recording::releaseIndexBuffer(ZOR_IndexBuffer* buffer)
{
    add(Call_ReleaseIndexBuffer, buffer);
    freeMemoryOf(buffer);
    buffer->m_deviceHandle = 0;
}

void GFXAdapter_Recording::LockIndexBuffer(ZOR_IndexBuffer* buffer, void** out)
{
    add(Call_LockIndexBuffer, buffer);
    *out = memoryFor(buffer, buffer->m_nIndices * 2);
}

void GFXAdapter_Recording::UnlockIndexBuffer(ZOR_IndexBuffer* buffer)
{
    add(Call_UnlockIndexBuffer, buffer);
}

void GFXAdapter_Recording::setVertexBuffer(ZOR_VertexBuffer* buffer)
{
    add(Call_SetVertexBuffer, buffer);
}

void GFXAdapter_Recording::DrawVertexBuffer(DrawCallContext& dc, PRIMITIVETYPE type, u32 vertexStart, u32 vertexCount)
{
    if (Record* rec = add(Call_DrawVertexBuffer))
    {
        copyState(rec, dc);
        rec->m_u[0] = static_cast<u32>(type);
        rec->m_u[1] = vertexStart;
        rec->m_u[2] = vertexCount;
    }
}

void GFXAdapter_Recording::drawMesh(const PrimitiveContext&, ZOR_Mesh& mesh)
{
    add(Call_DrawMesh, &mesh);
}

void GFXAdapter_Recording::setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount)
{
    if (Record* rec = add(Call_SetVertexShaderConstantF))
    {
        rec->m_u[0] = firstRegister;
        rec->m_u[1] = registerCount;
        for (u32 i = 0; values != nullptr && i < 4 && i < registerCount * 4; ++i)
            rec->m_f[i] = values[i];
    }
}

void GFXAdapter_Recording::setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount)
{
    if (Record* rec = add(Call_SetPixelShaderConstantF))
    {
        rec->m_u[0] = firstRegister;
        rec->m_u[1] = registerCount;
        for (u32 i = 0; values != nullptr && i < 4 && i < registerCount * 4; ++i)
            rec->m_f[i] = values[i];
    }
}

void GFXAdapter_Recording::beginGPUEvent(const char* name, GPU_MARKER marker)
{
    if (Record* rec = add(Call_BeginGPUEvent))
    {
        rec->m_u[0] = static_cast<u32>(marker);
        if (name != nullptr)
        {
            std::strncpy(rec->m_name, name, Record::NameSize - 1);
            rec->m_name[Record::NameSize - 1] = '\0';
        }
    }
}

void GFXAdapter_Recording::endGPUEvent(GPU_MARKER marker)
{
    if (Record* rec = add(Call_EndGPUEvent))
        rec->m_u[0] = static_cast<u32>(marker);
}

void GFXAdapter_Recording::setRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass, bool flag)
{
    // As a platform does: the pass becomes current.
    m_currentPass = pass;
    if (Record* rec = add(Call_SetRenderTargetForPass))
    {
        rec->m_u[0] = static_cast<u32>(pass);
        rec->m_u[1] = flag ? 1 : 0;
    }
}

void GFXAdapter_Recording::resolveRenderTargetForPass(GFX_ZLIST_PASS_TYPE pass)
{
    if (Record* rec = add(Call_ResolveRenderTargetForPass))
        rec->m_u[0] = static_cast<u32>(pass);
}

void GFXAdapter_Recording::bindTexture(u32 slot, Texture* texture, bool linear, GFX_TEXADRESSMODE u,
                                       GFX_TEXADRESSMODE v)
{
    if (Record* rec = add(Call_BindTexture, texture))
    {
        rec->m_u[0] = slot;
        rec->m_u[1] = linear ? 1 : 0;
        rec->m_u[2] = static_cast<u32>(u);
        rec->m_u[3] = static_cast<u32>(v);
    }
}

void GFXAdapter_Recording::setGlobalColor(const Color& color)
{
    m_currentGlobalColor = color;
    if (Record* rec = add(Call_SetGlobalColor))
    {
        rec->m_f[0] = color.m_r;
        rec->m_f[1] = color.m_g;
        rec->m_f[2] = color.m_b;
        rec->m_f[3] = color.m_a;
    }
}

void GFXAdapter_Recording::setFogColor(const Color& color)
{
    if (Record* rec = add(Call_SetFogColor))
    {
        rec->m_f[0] = color.m_r;
        rec->m_f[1] = color.m_g;
        rec->m_f[2] = color.m_b;
        rec->m_f[3] = color.m_a;
    }
}

void GFXAdapter_Recording::copyRenderTargetToScreenshot(RenderPassContext&, u32 width, u32 height)
{
    if (Record* rec = add(Call_CopyRenderTargetToScreenshot))
    {
        rec->m_u[0] = width;
        rec->m_u[1] = height;
    }
}

void GFXAdapter_Recording::copyScreenshotSurfaceToRGBABuffer(u32* buffer, u32 width, u32 height)
{
    if (Record* rec = add(Call_CopyScreenshotSurfaceToRGBABuffer, buffer))
    {
        rec->m_u[0] = width;
        rec->m_u[1] = height;
    }
}

void GFXAdapter_Recording::releaseScreenshotSurface()
{
    add(Call_ReleaseScreenshotSurface);
}

void GFXAdapter_Recording::drawViewFrame(View& view)
{
    add(Call_DrawViewFrame, &view);
}
} // namespace ZOR
