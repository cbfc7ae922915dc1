#include "engine/AdaptersInterfaces/GFXAdapter.h"

#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/math/ColorInteger.h"
#include "core/math/Vec2d.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/display/Camera.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/FontText.h"
#include "engine/display/GFX_LightManager.h"
#include "engine/display/RenderParamManager.h"
#include "engine/display/RenderTarget.h"
#include "engine/display/Texture.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_IndexBuffer.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
GFXAdapter::GFXAdapter() : m_defaultPrimitiveParam(GFXPrimitiveParam::ms_defaultNoFog)
{
    _instance = this;
    m_patchGridIndexBuffers = new (MemoryId::mId_GfxAdapter) ZOR_IndexBuffer* [PatchGridCount] {};
    m_patchGridVertexBuffers = new (MemoryId::mId_GfxAdapter) ZOR_VertexBuffer* [PatchGridCount] {};
    m_lightManager = new (MemoryId::mId_GfxAdapter) GFX_LightManager(this);
    if (m_lightManager != nullptr)
    {
        m_lightManager->setAmbientColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
        m_lightManager->setSecondLightColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    m_renderParamManager = new (MemoryId::mId_GfxAdapter) RenderParamManager();
}

GFXAdapter::~GFXAdapter()
{
    // What destroyResources would release, for an adapter shut down without
    // it; every step ignores what is already gone.
    destroyMaskBuffer();
    releaseGenericTextures();
    removePatchGridInternalBuffers();
    removeSpriteIndexBuffer();
    m_vertexBufferManager.flushDelayedRemovals();
    m_vertexBufferManager.deleteDynamicRingVB();
    GFXAdapter::destroy();
    if (_instance == this)
        _instance = nullptr;
}

void GFXAdapter::destroy()
{
    delete m_lightManager;
    m_lightManager = nullptr;
    delete m_renderParamManager;
    m_renderParamManager = nullptr;
    // Buffers still named (destroyResources not run) are removed first, so
    // that deleting the tables loses none of them.
    removePatchGridInternalBuffers();
    delete[] m_patchGridIndexBuffers;
    m_patchGridIndexBuffers = nullptr;
    delete[] m_patchGridVertexBuffers;
    m_patchGridVertexBuffers = nullptr;
}

void GFXAdapter::destroyResources()
{
    destroyMaskBuffer();
    releaseGenericTextures();
    removePatchGridInternalBuffers();
    removeSpriteIndexBuffer();
    m_shaderManager.destroyAll();
    // Every delayed removal is carried out now, however many frames it still
    // had to wait (ten end-of-frame passes would leave those of ten frames or
    // more, and their buffers would never be freed).
    m_vertexBufferManager.flushDelayedRemovals();
}

void GFXAdapter::preInitDriver()
{
    createGenericTextures();
}

void GFXAdapter::createGenericTextures()
{
    struct Generic
    {
        Texture** slot;
        Color color;
    };
    const Generic generics[] = {
        {&m_whiteOpaqueTexture, Color(1.0f, 1.0f, 1.0f, 1.0f)},
        {&m_blackOpaqueTexture, Color(0.0f, 0.0f, 0.0f, 1.0f)},
        {&m_blackTranspTexture, Color(0.0f, 0.0f, 0.0f, 0.0f)},
        {&m_greyOpaqueTexture, Color(0.5f, 0.5f, 0.5f, 1.0f)},
    };
    for (const Generic& generic : generics)
    {
        if (*generic.slot != nullptr)
            continue;
        Texture* texture = new (MemoryId::mId_Texture) Texture(Path());
        if (texture == nullptr)
        {
            ZOR_LOG_ERROR("GFXAdapter: no memory for a generic texture");
            continue;
        }
        createTextureMonoChrome(*texture, generic.color);
        *generic.slot = texture;
    }
}

void GFXAdapter::releaseGenericTextures()
{
    Texture** slots[] = {&m_whiteOpaqueTexture, &m_blackOpaqueTexture, &m_blackTranspTexture, &m_greyOpaqueTexture};
    for (Texture** slot : slots)
    {
        if (*slot == nullptr)
            continue;
        cleanupTexture(*slot);
        delete *slot;
        *slot = nullptr;
    }
}

void GFXAdapter::createTextureMonoChrome(Texture& texture, const Color& color)
{
    constexpr u32 Side = 16;
    constexpr u32 Bytes = Side * Side * 4;
    setTextureSize(&texture, Size(static_cast<f32>(Side), static_cast<f32>(Side)));
    u8* pixels = static_cast<u8*>(Memory::alignedMallocCategory(Bytes, 32, MemoryId::mId_Texture));
    if (pixels == nullptr)
    {
        ZOR_LOG_ERROR("GFXAdapter: no memory for a %ux%u texture", Side, Side);
        return;
    }
    const ColorInteger packed = color.toColorIntegerTruncated();
    const u8 rgba[4] = {packed.getRed(), packed.getGreen(), packed.getBlue(), packed.getAlpha()};
    for (u32 i = 0; i < Side * Side; ++i)
        std::memcpy(pixels + 4 * i, rgba, 4);
    loadFromMemory(pixels, Size(static_cast<f32>(Side), static_cast<f32>(Side)), &texture, Texture::PF_RGBA, false, 1);
    Memory::alignedFree(pixels);
}

void GFXAdapter::createMaskBuffer()
{
    if (m_maskBuffer != nullptr)
        return;
    RenderTargetInfo info;
    info.m_width = m_screenWidth;
    info.m_height = m_screenHeight;
    info.m_value3 = 1;
    info.m_value4 = 1;
    info.m_value5 = 0;
    m_maskBuffer = createRenderTarget(info);
}

void GFXAdapter::destroyMaskBuffer()
{
    if (m_maskBuffer == nullptr)
        return;
    m_maskBuffer->release();
    m_maskBuffer = nullptr;
}

void GFXAdapter::setScreenshotName(const char* name)
{
    if (name == nullptr)
        name = "";
    u32 length = 0;
    while (length + 1 < ScreenshotNameSize && name[length] != '\0')
    {
        m_screenshotName[length] = name[length];
        ++length;
    }
    m_screenshotName[length] = '\0';
}

void GFXAdapter::setTextureSize(Texture* texture, const Size& size)
{
    if (texture == nullptr)
        return;
    texture->setSize(static_cast<u32>(size.m_width), static_cast<u32>(size.m_height));
    if (size.m_height != 0.0f)
        texture->setRatio(size.m_width / size.m_height);
    if (texture->getRatio() == 0.0f)
        texture->setRatio(1.0f);
}

void GFXAdapter::updateCachedScaleValues(Texture* texture)
{
    if (texture == nullptr)
        return;
    // A zero side keeps a zero scale instead of an infinite one.
    const u32 w = texture->getWidth();
    const u32 h = texture->getHeight();
    texture->setCachedScale(w != 0 ? 1.0f / static_cast<f32>(w) : 0.0f, h != 0 ? 1.0f / static_cast<f32>(h) : 0.0f);
}

void GFXAdapter::drawFontText(const vector<View*>& views, FontText* text, f32 depth, const ObjectRef& owner)
{
    if (text == nullptr)
        return;
    if (text->isScreenSpace())
        m_zlistManager.AddPrimitiveInZList<GFX_ZLIST_2D>(views, text, depth, owner);
    else
        m_zlistManager.AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, text, depth, owner);
}

bool GFXAdapter::createDevice(bool, void*)
{
    return false;
}
void GFXAdapter::DrawAFXPostProcess(RenderPassContext&, AFXPostProcess&) {}
void GFXAdapter::blurFluidRenderBuffer(RenderPassContext&) {}
void GFXAdapter::blurFrontLightRenderBuffer(RenderPassContext&, u32, u32) {}
void GFXAdapter::blurBackLightRenderBuffer(RenderPassContext&, u32, u32) {}
void GFXAdapter::restoreBackLightRenderBuffer(RenderPassContext&, eLightTexBuffer) {}
void GFXAdapter::resolve(RenderTarget*) {}
void GFXAdapter::compute3DTo2DViewport(const Vec3d& in, Vec3d& out)
{
    compute3DTo2D(in, out);
}
void GFXAdapter::compute3DTo2D(const Vec3d&, Vec3d&) {}
void GFXAdapter::compute2DTo3D(const Vec3d&, Vec3d&) {}
void GFXAdapter::updateShaderScreenDimension(u32, u32) {}
void GFXAdapter::drawScreenQuad(DrawCallContext&, f32, f32, f32, f32, f32, u32, bool) {}
void GFXAdapter::project(const Vec3d&, Vec2d&) {}
void GFXAdapter::drawTriangle(DrawCallContext&, const Vec2d&, const Vec2d&, const Vec2d&, f32, f32, f32, f32, f32) {}
void GFXAdapter::drawTriangle(DrawCallContext&, const VertexPCT&, const VertexPCT&, const VertexPCT&, const Texture*) {}
void GFXAdapter::drawQuad2D(DrawCallContext&, f32, f32, f32, f32, f32, f32, const Vec2d&, u32, const Texture*,
                            const Vec2d*, const Vec2d*)
{
}
void GFXAdapter::draw3DQuad(DrawCallContext&, Quad3DPrim*) {}
void GFXAdapter::drawFrameBlendQuad(DrawCallContext&, QuadFrameBlendPrim*) {}
void GFXAdapter::setGameUI2DCamera(f32, f32, f32, f32) {}
void GFXAdapter::init2DRender() {}
void GFXAdapter::end2DRender() {}
void GFXAdapter::initGameUI2DRender() {}
void GFXAdapter::applyDrawCallState(DrawCallStateCache&, DrawCallStateCache&, bool) {}
void GFXAdapter::restoreDrawCallState(DrawCallStateCache&, DrawCallStateCache&, bool) {}
void GFXAdapter::SetDrawCallState(DrawCallStateCache&, u32, bool) {}
void GFXAdapter::setAlphaBlend(GFX_BLENDMODE, GFX_ALPHAMASK) {}
void GFXAdapter::setCullMode(GFX_CULLMODE) {}
void GFXAdapter::setFillMode(GFX_FILLMODE) {}
void GFXAdapter::depthSet(u32 test, u32 write)
{
    depthTest(test);
    depthMask(write);
}
void GFXAdapter::depthSet(u32 test, u32 write, f32 a, f32 b)
{
    depthTest(test);
    depthMask(write);
    depthBias(a, b);
}
void GFXAdapter::depthSet(u32 test, u32 write, u32 func, f32 a, f32 b)
{
    depthTest(test);
    depthMask(write);
    depthFunc(func);
    depthBias(a, b);
}
void GFXAdapter::depthMask(u32) {}
void GFXAdapter::depthFunc(u32) {}
void GFXAdapter::depthTest(u32) {}
void GFXAdapter::colorMask(u8) {}
void GFXAdapter::depthBias(f32, f32) {}
void GFXAdapter::setScissorRect(GFX_RECT*) {}
void GFXAdapter::lockTexture(Texture*, LOCKED_TEXTURE*, u32) {}
void GFXAdapter::unlockTexture(Texture*) {}
void GFXAdapter::setClipPlane(bool, f32, f32, f32, f32) {}
void GFXAdapter::DrawPrimitive(DrawCallContext&, PRIMITIVETYPE, const void*, u32) {}
void GFXAdapter::setMatrixTransform(const Matrix44&) {}
void GFXAdapter::unprojectPoint(const Vec2d&, f32, const Matrix44*, const Matrix44*, const i32*, Vec2d&) {}
void GFXAdapter::setLookAtMatrix(Matrix44*, f64, f64, f32, f32) {}
void GFXAdapter::getViewport(GFX_Viewport&) {}
void GFXAdapter::setGlobalLighting(View&) {}
bool GFXAdapter::setGfxMaterial(DrawCallContext&, const GFX_MATERIAL&)
{
    return false;
}
bool GFXAdapter::setGfxMatDefault(DrawCallContext&)
{
    return false;
}
void GFXAdapter::createTexture(Texture*, u32, u32, u32, Texture::PixFormat, u32, bool) {}
void GFXAdapter::cleanupBaseTexture(Texture*) {}
bool GFXAdapter::grabTexture(Texture*)
{
    return false;
}
void GFXAdapter::loadFromMemory(const void*, const Size&, Texture*, Texture::PixFormat, bool, u32) {}
bool GFXAdapter::loadFromFileInMemory(Texture*, const void*, u32)
{
    return false;
}
void GFXAdapter::SetTexture(u32, const Texture*, bool) {}
void GFXAdapter::saveToMemory(void*, Texture*) {}
void GFXAdapter::setSamplerState(u32, GFX_SAMPLERSTATETYPE, i32) {}
void GFXAdapter::fillTexture(Texture*, u8*, u32, u32) {}
RenderTarget* GFXAdapter::createRenderTarget(RenderTargetInfo&)
{
    return nullptr;
}
void GFXAdapter::setRenderContext(RenderContext&) {}
void GFXAdapter::prepareLockableRTAccess(RenderTarget*) {}
void GFXAdapter::lockRenderTarget(RenderTarget*, LOCKED_TEXTURE*) {}
void GFXAdapter::unlockRenderTarget(RenderTarget*) {}
bool GFXAdapter::enableTextureDyn(TextureDyn*)
{
    return false;
}
void GFXAdapter::disableTextureDyn(TextureDyn*, void*) {}
void* GFXAdapter::getTextureDynSurfaceLevel(TextureDyn*)
{
    return nullptr;
}
void GFXAdapter::releaseTextureDynSurfaceLevel(TextureDyn*) {}
Texture* GFXAdapter::getFrontLightTexture(eLightTexBuffer)
{
    return nullptr;
}
Texture* GFXAdapter::getBackLightTexture(eLightTexBuffer)
{
    return nullptr;
}
void GFXAdapter::beginSceneRendering(View&) {}
void GFXAdapter::endSceneRendering(View&) {}
bool GFXAdapter::setScreenProtection(bool)
{
    return true;
}
void GFXAdapter::createDebugFonts(u32, u32) {}
void GFXAdapter::setVertexFormat(u32) {}
void GFXAdapter::beginShader(ZOR_shader*) {}
void GFXAdapter::endShader(ZOR_shader*) {}
void* GFXAdapter::compileVertexShader(const char*, const char*, const char**, u32)
{
    return nullptr;
}
void* GFXAdapter::compilePixelShader(const char*, const char*, const char**, u32)
{
    return nullptr;
}
void GFXAdapter::setVertexShader(void*) {}
void GFXAdapter::setPixelShader(void*) {}
void GFXAdapter::setShaderRepartition(f32) {}
void GFXAdapter::prepareShaderPatch(PrimitiveContext&, Matrix44*, f32, u32&, u32&) {}
void GFXAdapter::shaderPatchSendBuffer(DrawCallContext&, GFXAdapter_shaderBuffer*, const GFX_MATERIAL&, u32, u32) {}
void GFXAdapter::prepareShaderBezierPatch(PrimitiveContext&, Matrix44*, f32, u32&, u32&) {}
void GFXAdapter::shaderBezierPatchSendBuffer(DrawCallContext&, GFXAdapter_shaderBuffer*, const GFX_MATERIAL&, u32, u32,
                                             bool, u32*)
{
}
void GFXAdapter::drawSpline(PrimitiveContext&, Matrix44*, Texture*, const Spline*, f32) {}
void GFXAdapter::drawFluid(PrimitiveContext&, const FluidToDraw&, u32) {}
void GFXAdapter::drawFluid(PrimitiveContext&, const vector<FluidToDraw>&, u32) {}
void GFXAdapter::drawTrail3D(PrimitiveContext&, const GFX_MATERIAL*, Color, const SafeArray<Vec3d>&, f32, f32, f32) {}
void GFXAdapter::drawMovie(PrimitiveContext&, Matrix44*, f32, ZOR_VertexBuffer*, Texture**, u32) {}
void GFXAdapter::UnlockVertexBuffer(ZOR_VertexBuffer*, u32, u32) {}
void GFXAdapter::setIndexBuffer(ZOR_IndexBuffer*) {}
void GFXAdapter::setVertexBuffer(ZOR_VertexBuffer*) {}
void GFXAdapter::DrawVertexBuffer(DrawCallContext&, PRIMITIVETYPE, u32, u32) {}
void GFXAdapter::drawMesh(const PrimitiveContext&, ZOR_Mesh&) {}
void GFXAdapter::setShaderForFont(bool, bool, GFX_Vector4&, const Color&) {}
void GFXAdapter::setShaderBonesMatrices(vector<Matrix44>&) {}
void GFXAdapter::setGammaRamp(Vec3d, f32, f32) {}
void GFXAdapter::beginGPUEvent(const char*, GPU_MARKER) {}
void GFXAdapter::endGPUEvent(GPU_MARKER) {}
void GFXAdapter::setRenderTargetForPass(GFX_ZLIST_PASS_TYPE, bool) {}
void GFXAdapter::resolveRenderTargetForPass(GFX_ZLIST_PASS_TYPE) {}
void GFXAdapter::copyDebugRenderTarget(f32, const Vec2d&) {}
void GFXAdapter::copyPassToDebugRenderTarget(GFX_ZLIST_PASS_TYPE) {}
void* GFXAdapter::lockDebugRenderTarget(u32& width, u32& height, u32& pitch)
{
    width = 0;
    height = 0;
    pitch = 0;
    return nullptr;
}
Color GFXAdapter::getBufferValue(u32*, u32, u32, u32)
{
    return Color(0.0f, 0.0f, 0.0f, 1.0f);
}
void GFXAdapter::setAlphaRef(i32) {}
void GFXAdapter::setAlphaTest(bool) {}
void GFXAdapter::showOverDrawRecord(RenderPassContext&) {}
void GFXAdapter::startScreenCapture(const Path*) {}
void GFXAdapter::setThreadUsageScreenCapture(u32, bool) {}
void GFXAdapter::bindTexture(u32, Texture*, bool, GFX_TEXADRESSMODE, GFX_TEXADRESSMODE) {}
void GFXAdapter::bindTexture(u32, BasePlatformTexture*, bool, GFX_TEXADRESSMODE, GFX_TEXADRESSMODE) {}
void GFXAdapter::setGlobalColor(const Color&) {}
void GFXAdapter::setFogColor(const Color&) {}
void GFXAdapter::copyRenderTargetToScreenshot(RenderPassContext&, u32, u32) {}
void GFXAdapter::copyScreenshotSurfaceToRGBABuffer(u32*, u32, u32) {}

void GFXAdapter::clear(u32, f32, f32, f32, f32) {}

bool GFXAdapter::loadTexture(Texture*, const Path&)
{
    return false;
}

void GFXAdapter::cleanupTexture(Texture*) {}

void GFXAdapter::initShaderConstant()
{
    // The light manager's lighting model names the defines it switches off.
    const u64 lightDisabled = m_lightManager ? m_lightManager->getDisabledDefines() : 0;
    m_shaderIds.init(m_shaderManager, m_useLightingBuffers, lightDisabled);
}

void GFXAdapter::postInitDriver()
{
    createPatchGridInternalBuffers();
}

void GFXAdapter::cleanBufferEndOfFrame()
{
    m_vertexBufferManager.cleanEndOfFrame();
}

void GFXAdapter::createVertexBuffer(ZOR_VertexBuffer*) {}

void GFXAdapter::releaseVertexBuffer(ZOR_VertexBuffer*) {}

void GFXAdapter::LockVertexBuffer(ZOR_VertexBuffer*, void** out, u32, u32, u32)
{
    *out = nullptr;
}

void GFXAdapter::UnlockVertexBuffer(ZOR_VertexBuffer*) {}

void GFXAdapter::removePendingVertexBufferCreation(ZOR_VertexBuffer*) {}

void GFXAdapter::createIndexBuffer(ZOR_IndexBuffer*) {}

void GFXAdapter::releaseIndexBuffer(ZOR_IndexBuffer*) {}

void GFXAdapter::LockIndexBuffer(ZOR_IndexBuffer*, void** out)
{
    *out = nullptr;
}

void GFXAdapter::UnlockIndexBuffer(ZOR_IndexBuffer*) {}

ZOR_VertexBuffer* GFXAdapter::createVertexBuffer(u32 count, i32 format, u32 stride, bool dynamic, dbEnumType type)
{
    return m_vertexBufferManager.createVertexBuffer(count, format, stride, dynamic, type);
}

ZOR_IndexBuffer* GFXAdapter::createIndexBuffer(u32 count, bool dynamic)
{
    return m_vertexBufferManager.createIndexBuffer(count, dynamic);
}

void GFXAdapter::removeVertexBuffer(ZOR_VertexBuffer* buffer)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeVertexBuffer(buffer);
}

void GFXAdapter::removeIndexBuffer(ZOR_IndexBuffer* buffer)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeIndexBuffer(buffer);
}

void GFXAdapter::removeVertexBufferDelay(ZOR_VertexBuffer* buffer, i32 frames)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeVertexBufferDelay(buffer, frames);
}

void GFXAdapter::removeIndexBufferDelay(ZOR_IndexBuffer* buffer, i32 frames)
{
    if (buffer != nullptr)
        m_vertexBufferManager.removeIndexBufferDelay(buffer, frames);
}

const u32 GFXAdapter::PatchGridSizes[GFXAdapter::PatchGridCount][2] = {
    {1, 1}, {2, 2}, {4, 4}, {8, 2}, {2, 8}, {4, 128}, {128, 4}, {128, 1}, {1, 128}, {128, 2}, {2, 128}};

void GFXAdapter::createPatchGridInternalBuffers()
{
    removePatchGridInternalBuffers();
    if (m_patchGridIndexBuffers == nullptr || m_patchGridVertexBuffers == nullptr)
        return;
    for (u32 i = 0; i < PatchGridCount; ++i)
    {
        m_patchGridIndexBuffers[i] = createPatchGridInternalIB(PatchGridSizes[i][0], PatchGridSizes[i][1]);
        m_patchGridVertexBuffers[i] = createPatchGridInternalVB(PatchGridSizes[i][0], PatchGridSizes[i][1]);
    }
}

void GFXAdapter::removePatchGridInternalBuffers()
{
    if (m_patchGridIndexBuffers == nullptr || m_patchGridVertexBuffers == nullptr)
        return;
    for (u32 i = 0; i < PatchGridCount; ++i)
    {
        if (m_patchGridIndexBuffers[i] != nullptr)
            removeIndexBuffer(m_patchGridIndexBuffers[i]);
        if (m_patchGridVertexBuffers[i] != nullptr)
            removeVertexBuffer(m_patchGridVertexBuffers[i]);
        m_patchGridIndexBuffers[i] = nullptr;
        m_patchGridVertexBuffers[i] = nullptr;
    }
}

ZOR_IndexBuffer* GFXAdapter::createPatchGridInternalIB(u32 w, u32 h)
{
    const u32 patches = getPatchGridIndexPatches(w, h);
    ZOR_IndexBuffer* buffer = createIndexBuffer(w * h * patches * 6, false);
    if (buffer == nullptr)
        return nullptr;
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped == nullptr)
        return buffer;
    u16* out = static_cast<u16*>(mapped);
    for (u32 p = 0; p < patches; ++p)
    {
        const u32 base = p * (w + 1) * (h + 1);
        for (u32 j = 0; j < h; ++j)
        {
            for (u32 k = 0; k < w; ++k)
            {
                const u32 v = base + j * (w + 1) + k;
                *out++ = static_cast<u16>(v);
                *out++ = static_cast<u16>(v + 1);
                *out++ = static_cast<u16>(v + w + 2);
                *out++ = static_cast<u16>(v);
                *out++ = static_cast<u16>(v + w + 2);
                *out++ = static_cast<u16>(v + w + 1);
            }
        }
    }
    buffer->Unlock();
    return buffer;
}

ZOR_VertexBuffer* GFXAdapter::createPatchGridInternalVB(u32 w, u32 h)
{
    ZOR_VertexBuffer* buffer =
        createVertexBuffer((w + 1) * (h + 1) * PatchGridVertexPatches, VertexFormat_PT, 20, false, VB_T_PATCHGRID);
    if (buffer == nullptr)
        return nullptr;
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped == nullptr)
        return buffer;
    f32* out = static_cast<f32*>(mapped);
    const f32 stepU = 1.0f / static_cast<f32>(w);
    const f32 stepV = 1.0f / static_cast<f32>(h);
    for (u32 i = 0; i < PatchGridVertexPatches; ++i)
    {
        f32 v = 0.0f;
        for (u32 j = 0; j <= h; ++j)
        {
            f32 u = 0.0f;
            for (u32 k = 0; k <= w; ++k)
            {
                *out++ = u;
                *out++ = v;
                *out++ = static_cast<f32>(i);
                *out++ = u;
                *out++ = v;
                u += stepU;
            }
            v += stepV;
        }
    }
    buffer->Unlock();
    return buffer;
}

namespace
{
u32 findPatchGrid(u32& w, u32& h)
{
    for (u32 i = 0; i < GFXAdapter::PatchGridCount; ++i)
    {
        if (GFXAdapter::PatchGridSizes[i][0] == w && GFXAdapter::PatchGridSizes[i][1] == h)
            return i;
    }
    w = 1;
    h = 1;
    return 0;
}
} // namespace

ZOR_IndexBuffer* GFXAdapter::getPatchGridIndexBuffer(u32& w, u32& h)
{
    const u32 index = findPatchGrid(w, h);
    return m_patchGridIndexBuffers != nullptr ? m_patchGridIndexBuffers[index] : nullptr;
}

ZOR_VertexBuffer* GFXAdapter::getPatchGridVertexBuffer(u32& w, u32& h)
{
    const u32 index = findPatchGrid(w, h);
    return m_patchGridVertexBuffers != nullptr ? m_patchGridVertexBuffers[index] : nullptr;
}

u32 GFXAdapter::clampPatchGridDrawCount(u32 patches)
{
    if (patches <= PatchGridVertexPatches)
        return patches;
    ZOR_LOG_WARNING("patch draw of %u patches cut to the %u a patch-grid buffer holds", patches,
                    PatchGridVertexPatches);
    return PatchGridVertexPatches;
}

ZOR_IndexBuffer* GFXAdapter::needSpriteIndexBuffer(u32)
{
    if (m_spriteIndexBuffer != nullptr)
        return m_spriteIndexBuffer;
    m_spriteIndexBuffer = createIndexBuffer(SpriteIndexCount, false);
    if (m_spriteIndexBuffer == nullptr)
        return nullptr;
    m_spriteIndexBuffer->m_nIndices = SpriteIndexCount;
    FillSpriteIndexBuffer(m_spriteIndexBuffer, SpriteMaxQuads);
    return m_spriteIndexBuffer;
}

void GFXAdapter::FillSpriteIndexBuffer(ZOR_IndexBuffer* buffer, u32 quads)
{
    // Never more quads than the buffer's indices hold.
    const u32 fit = buffer->m_nIndices / 6;
    if (quads > fit)
        quads = fit;
    void* mapped = nullptr;
    buffer->Lock(&mapped);
    if (mapped == nullptr)
        return;
    u16* out = static_cast<u16*>(mapped);
    for (u32 q = 0; q < quads; ++q)
    {
        const u32 b = 4 * q;
        out[6 * q + 0] = static_cast<u16>(b);
        out[6 * q + 1] = static_cast<u16>(b + 1);
        out[6 * q + 2] = static_cast<u16>(b + 2);
        out[6 * q + 3] = static_cast<u16>(b + 2);
        out[6 * q + 4] = static_cast<u16>(b + 3);
        out[6 * q + 5] = static_cast<u16>(b);
    }
    buffer->Unlock();
}

u32 GFXAdapter::clampSpriteDrawCount(u32 quads)
{
    if (quads <= SpriteMaxQuads)
        return quads;
    ZOR_LOG_WARNING("sprite draw of %u quads cut to the %u the sprite index buffer describes", quads, SpriteMaxQuads);
    return SpriteMaxQuads;
}

void GFXAdapter::removeSpriteIndexBuffer()
{
    removeIndexBuffer(m_spriteIndexBuffer);
    m_spriteIndexBuffer = nullptr;
}

bool GFXAdapter::loadShader(ZOR_shader*)
{
    return false;
}

void GFXAdapter::releaseShader(ZOR_shader*) {}

void* GFXAdapter::loadBinVShader(const u8*, u64)
{
    return nullptr;
}

void* GFXAdapter::loadBinPShader(const u8*, u64)
{
    return nullptr;
}

void GFXAdapter::releaseBinShader(void*, bool) {}

String8 GFXAdapter::getShaderCompiledPath()
{
    return String8();
}

void GFXAdapter::invokeExternalShaderCompiler(const String8&, const Path&) {}

void GFXAdapter::setCamera(Camera* camera)
{
    m_camera = camera;
    View* view = View::m_currentView;
    if (view == nullptr)
        return;
    // The camera's startFrame reaches here before the view's apply: after a
    // change of resolution the viewport is computed again first, so that the
    // rectangle and the frustums are those of the screen being drawn.
    view->computeViewportIfScreenChanged();
    GFX_RECT rect;
    rect.left = static_cast<i32>(view->getViewportX());
    rect.top = static_cast<i32>(view->getViewportY());
    rect.right = static_cast<i32>(view->getViewportX() + view->getViewportWidth());
    rect.bottom = static_cast<i32>(view->getViewportY() + view->getViewportHeight());
    setupViewport(&rect);
    if (view->needsMatrixUpdate())
        view->computeInternalMatrix();
    m_worldViewProj.setWorld(Matrix44::Identity());
    m_worldViewProj.setView(view->getViewMatrix());
    m_worldViewProj.setProj(view->getProjMatrix());
    m_worldViewProj.mulProj(view->getClampCorrection());
    extractFrustumPlanes(m_worldViewProj.getWorldViewProj(), camera);
}

void GFXAdapter::extractFrustumPlanes(const Matrix44& m, Camera* camera)
{
    if (camera == nullptr)
        return;
    // Column j of m as (a, b, c, w).
    struct Source
    {
        f32 v[4];
    };
    auto column = [&m](u32 j) { return Source{{m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]}}; };
    const Source c0 = column(0);
    const Source c1 = column(1);
    const Source c2 = column(2);
    const Source c3 = column(3);
    auto add = [](const Source& a, const Source& b, f32 sign) {
        return Source{{a.v[0] + sign * b.v[0], a.v[1] + sign * b.v[1], a.v[2] + sign * b.v[2], a.v[3] + sign * b.v[3]}};
    };
    auto toPlane = [](const Source& s, f32 g)
    {
        const f32 length = std::sqrt(s.v[0] * s.v[0] + s.v[1] * s.v[1] + s.v[2] * s.v[2]);
        if (length == 0.0f)
            return Plane(Vec3d::Zero(), 0.0f);
        return Plane(Vec3d(g * s.v[0] / length, g * s.v[1] / length, g * s.v[2] / length), -g * s.v[3] / length);
    };

    FrustumDesc frustum;
    frustum.m_planes[FrustumDesc::Plane_Left] = toPlane(add(c3, c0, 1.0f), -1.0f);
    frustum.m_planes[FrustumDesc::Plane_Right] = toPlane(add(c0, c3, -1.0f), 1.0f);
    frustum.m_planes[FrustumDesc::Plane_Top] = toPlane(add(c1, c3, -1.0f), 1.0f);
    frustum.m_planes[FrustumDesc::Plane_Bottom] = toPlane(add(c3, c1, 1.0f), -1.0f);
    frustum.m_planes[FrustumDesc::Plane_Near] = toPlane(c2, -1.0f);
    // The near plane passes through the camera.
    Plane& nearPlane = frustum.m_planes[FrustumDesc::Plane_Near];
    nearPlane.m_dist = nearPlane.m_normal.dot(camera->getPosition());
    camera->setViewFrustum(frustum);

    FrustumDesc update = frustum;
    update.widenSides(camera->getUpdateMargin());
    camera->setUpdateFrustum(update);
    FrustumDesc loading = frustum;
    loading.widenSides(camera->getLoadingMargin());
    camera->setLoadingFrustum(loading);
}

void GFXAdapter::setOrthoView(f32 left, f32 right, f32 bottom, f32 top)
{
    m_worldViewProj.setWorld(Matrix44::Identity());
    m_worldViewProj.setView(Matrix44::Identity());
    m_worldViewProj.setProjOrtho(left, right, bottom, top, 1.0f, -1.0f);
}

void GFXAdapter::coord2DTo3D(const Vec2d& screen, f32 depth, Vec2d& out, bool fractions)
{
    out = Vec2d(0.0f, 0.0f);
    if (m_camera == nullptr)
        return;
    GFX_Viewport viewport;
    viewport.m_x = m_currentViewportRect.left;
    viewport.m_y = m_currentViewportRect.top;
    viewport.m_width = m_currentViewportRect.right - m_currentViewportRect.left;
    viewport.m_height = m_currentViewportRect.bottom - m_currentViewportRect.top;
    const Vec3d pixels = fractions ? Vec3d(screen.x * static_cast<f32>(m_screenWidth),
                                           screen.y * static_cast<f32>(m_screenHeight), depth)
                                   : Vec3d(screen.x, screen.y, depth);
    const Matrix44& inverse = m_worldViewProj.getViewProjInv();
    Vec3d nearPoint;
    Vec3d farPoint;
    vec3dUnProject(&nearPoint, &pixels, &viewport, &inverse);
    const Vec3d farPixels(pixels.x, pixels.y, 1.0f);
    vec3dUnProject(&farPoint, &farPixels, &viewport, &inverse);
    // The ray through the point, scaled to one unit of descent along -z.
    const Vec3d ray = farPoint - nearPoint;
    if (ray.z == 0.0f)
        return;
    out = Vec2d(ray.x / -ray.z, ray.y / -ray.z);
}

void GFXAdapter::setupViewport(const GFX_RECT* rect)
{
    if (rect != nullptr)
        m_currentViewportRect = *rect;
}

void GFXAdapter::vec3dProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m)
{
    const f32 x = in->x * m->m[0][0] + in->y * m->m[1][0] + in->z * m->m[2][0] + m->m[3][0];
    const f32 y = in->x * m->m[0][1] + in->y * m->m[1][1] + in->z * m->m[2][1] + m->m[3][1];
    const f32 z = in->x * m->m[0][2] + in->y * m->m[1][2] + in->z * m->m[2][2] + m->m[3][2];
    const f32 w = in->x * m->m[0][3] + in->y * m->m[1][3] + in->z * m->m[2][3] + m->m[3][3];
    const f32 k = w != 0.0f ? 1.0f / w : 0.0f;
    out->x = static_cast<f32>(viewport->m_x) + (k * x + 1.0f) * static_cast<f32>(viewport->m_width) * 0.5f;
    out->y = static_cast<f32>(viewport->m_y) + (1.0f - k * y) * static_cast<f32>(viewport->m_height) * 0.5f;
    out->z = viewport->m_minZ + k * z * (viewport->m_maxZ - viewport->m_minZ);
}

void GFXAdapter::vec3dUnProject(Vec3d* out, const Vec3d* in, const GFX_Viewport* viewport, const Matrix44* m)
{
    f32 nx = 0.0f;
    f32 ny = 0.0f;
    if (viewport->m_width != 0 && viewport->m_height != 0)
    {
        nx = (in->x - static_cast<f32>(viewport->m_x)) * 2.0f / static_cast<f32>(viewport->m_width) - 1.0f;
        ny = 1.0f - (in->y - static_cast<f32>(viewport->m_y)) * 2.0f / static_cast<f32>(viewport->m_height);
    }
    const f32 range = viewport->m_maxZ - viewport->m_minZ;
    const f32 nz = range != 0.0f ? (in->z - viewport->m_minZ) / range : 0.0f;
    const f32 x = nx * m->m[0][0] + ny * m->m[1][0] + nz * m->m[2][0] + m->m[3][0];
    const f32 y = nx * m->m[0][1] + ny * m->m[1][1] + nz * m->m[2][1] + m->m[3][1];
    const f32 z = nx * m->m[0][2] + ny * m->m[1][2] + nz * m->m[2][2] + m->m[3][2];
    const f32 w = nx * m->m[0][3] + ny * m->m[1][3] + nz * m->m[2][3] + m->m[3][3];
    if (w == 0.0f)
    {
        *out = Vec3d(0.0f, 0.0f, 0.0f);
        return;
    }
    *out = Vec3d(x / w, y / w, z / w);
}

void GFXAdapter::beginViewportRendering(View&) {}

void GFXAdapter::setResolution(u32 width, u32 height, bool force)
{
    const bool changed = width != m_resolutionWidth || height != m_resolutionHeight;
    m_resolutionWidth = width;
    m_resolutionHeight = height;
    if (changed || force)
        resetDevice();
    m_viewport2D[0] = 0.0f;
    m_viewport2D[1] = 0.0f;
    m_viewport2D[2] = static_cast<f32>(width);
    m_viewport2D[3] = static_cast<f32>(height);
    m_screenWidth = width;
    m_screenHeight = height;
    m_screenAABB = AABB(Vec2d(0.0f, 0.0f), Vec2d(static_cast<f32>(width), static_cast<f32>(height)));
    m_resolutionChanged = true;
}

void GFXAdapter::setClearColor(const Color& colour)
{
    m_currentClearColor = Color(colour.m_r, colour.m_g, colour.m_b, 0.0f);
}
} // namespace ZOR
