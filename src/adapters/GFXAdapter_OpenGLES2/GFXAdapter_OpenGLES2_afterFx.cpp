// The GL adapter's post-effect passes: surface copies, the ping-pong blur,
// the merged-effect pass, the fluid blur and the back-light restore.
//
// Every pass draws a screen quad with a fresh draw-call context whose state
// starts as the default draw-call state; a pass changes only the groups it
// names and applies them. The passes keep the Regular-pass viewport of the
// view as they found it, since the pass's target binding restores it.

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"

#include "core/log/Log.h"
#include "core/math/DataBounds.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/ShaderIds.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 ScenePassSlot = 0;
constexpr u32 SceneCopyPassSlot = 1;
constexpr u32 BlurSlotA = 2;
constexpr u32 BlurSlotB = 3;
constexpr u32 RefractionSlot = 4;
constexpr u32 BackLightSlot = 6;
constexpr u32 BackLightAltSlot = 8;
constexpr u32 SharedLightSlot = 9;
constexpr u32 FluidBlurSlot = 10;
constexpr u32 FluidSlot = 11;
constexpr u32 White = 0xFFFFFFFFu;

// Positions in the "AfterFx.fx" name lists of ShaderIds.
enum AfterFxVertexEntry : u32
{
    AfterFx_VS_blur = 0,
    AfterFx_VS_PCT1 = 1,
};
enum AfterFxPixelEntry : u32
{
    AfterFx_PS_BigBlur = 0,
    AfterFx_PS_mergedEffect = 4,
};
enum AfterFxDefine : u32
{
    AfterFx_GLOW,
    AfterFx_REFRACTION,
    AfterFx_TONEMAP,
    AfterFx_BLUR,
    AfterFx_TILE,
    AfterFx_MOSAIC,
    AfterFx_EYEFISH,
    AfterFx_MIRROR,
    AfterFx_OLD_TV,
    AfterFx_NEGATIF,
    AfterFx_NOISE,
    AfterFx_SATURATION,
    AfterFx_COLOR_CORRECTION,
    AfterFx_EDGEDETECTION,
    AfterFx_GAUSS,
    AfterFx_RADIAL,
    AfterFx_BLEND_VALUE,
};

f64 systemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr ? system->getTime() : 0.0;
}

bool hasTexture(const GFXAdapter_OpenGLES2::TextureBuffer* buffer)
{
    return buffer != nullptr && buffer->m_glName != 0;
}

void setRegister(f32 (&reg)[4], f32 x, f32 y, f32 z, f32 w)
{
    reg[0] = x;
    reg[1] = y;
    reg[2] = z;
    reg[3] = w;
}

void reapplyCurrentView()
{
    if (View::m_currentView != nullptr)
        View::m_currentView->apply();
}
} // namespace

void GFXAdapter_OpenGLES2::setAfxPassState(DrawCallStateCache& state, GFX_BLENDMODE blend)
{
    state.m_blendMode = blend;
    state.m_depthTestEnable = false;
    const u32 groups = DrawCallStateCache::Group_Blend | DrawCallStateCache::Group_Depth;
    state.m_setGroups |= groups;
    SetDrawCallState(state, groups, false);
}

void GFXAdapter_OpenGLES2::CopySurface(RenderPassContext& ctx, TextureBuffer* target, TextureBuffer* source,
                                       GFX_BLENDMODE blend, bool flag, f32 scale)
{
    (void)flag;
    if (!isInitialized())
        return;
    if (!std::isfinite(scale) || scale <= 0.0f)
    {
        ZOR_LOG_ERROR("GFXAdapter_OpenGLES2: copy scale %f is not a positive number; the copy keeps the full size",
                      static_cast<double>(scale));
        scale = 1.0f;
    }
    u32 width = m_screenWidth;
    u32 height = m_screenHeight;
    if (target != nullptr)
    {
        width = target->m_width;
        height = target->m_height;
    }
    else if (const SystemAdapter* system = SystemAdapter::getptr())
    {
        const DeviceInfo& device = system->getDeviceInfo();
        if (device.frameBufferWidth != 0 && device.frameBufferHeight != 0)
        {
            width = device.frameBufferWidth;
            height = device.frameBufferHeight;
        }
    }
    const SavedRegularPassViewport regularViewport = saveRegularPassViewport();

    setRenderBuffers(target, nullptr);
    resetShaderSelection();
    setDefaultGFXPrimitiveParam();
    PrimitiveContext pc(&ctx, &m_defaultPrimitiveParam);
    DrawCallContext dc(&pc);
    setGfxMatDefault(dc);

    m_worldViewProj.push();
    setOrthoView(0.0f, static_cast<f32>(width), 0.0f, static_cast<f32>(height));
    // The scaled viewport sits in the lower-left corner in GL terms; the
    // adapter's viewports count y downwards from the target's top.
    // The scale comes from the post-process data (a tile count of 1e-30):
    // a size beyond the integers is held at their end.
    const i32 viewWidth = Math::checkedFloatToInt<i32>(static_cast<f32>(width) * scale);
    const i32 viewHeight = Math::checkedFloatToInt<i32>(static_cast<f32>(height) * scale);
    setupViewport(0, static_cast<i32>(getCurrentTargetHeight()) - viewHeight, viewWidth, viewHeight);

    SetTextureBind(0, source != nullptr ? &source->m_platformTexture : nullptr, true);
    setTextureAdressingMode(0, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);

    dc.m_stateCache.setColorWriteBits(DrawCallStateCache::ColorWrite_RGBA);
    dc.m_stateCache.m_setGroups |= DrawCallStateCache::Group_ColorWrite;
    SetDrawCallState(dc.m_stateCache, DrawCallStateCache::Group_ColorWrite, false);
    setAfxPassState(dc.m_stateCache, blend);
    drawScreenQuadC(dc, 0.0f, 0.0f, static_cast<f32>(width), static_cast<f32>(height), 0.0f, White, 0.0f, false);

    reapplyCurrentView();
    m_worldViewProj.pop();
    restoreRegularPassViewport(regularViewport);
}

void GFXAdapter_OpenGLES2::restoreRegularPassViewport(const SavedRegularPassViewport& saved)
{
    const GFX_ZLIST_PASS_TYPE pass = m_currentPass;
    const GFX_Viewport& viewport = saved.m_viewport;
    m_currentPass = GFX_ZLIST_PASS_REGULAR;
    setupViewport(viewport.m_x, viewport.m_y, viewport.m_width, viewport.m_height);
    m_currentPass = pass;
    // Putting back a viewport the Regular pass never set does not set one.
    m_regularPassViewportSaved = saved.m_saved;
}

void GFXAdapter_OpenGLES2::DrawAFXPostProcess(RenderPassContext& ctx, AFXPostProcess& p)
{
    if (!p.isActived() || !m_usePostEffectBuffers || !isInitialized())
        return;
    TextureBuffer* scene = getRenderBuffer(ScenePassSlot);
    if (!hasTexture(scene) || !hasTexture(getRenderBuffer(SceneCopyPassSlot)) ||
        !hasTexture(getRenderBuffer(BlurSlotA)) || !hasTexture(getRenderBuffer(BlurSlotB)))
        return;

    AFXPostProcessProcessAllowCombinatory(p);
    m_afxBlurResult = nullptr;
    m_afxSceneCopy = nullptr;

    const f32 tileScale = p.m_tile.m_use ? (1.0f / p.m_tile.m_count - 1.0f) * p.m_tile.m_weight + 1.0f : 1.0f;
    const bool blurOrGlow = p.m_blur.m_use || p.m_glow.m_use;
    const u32 passes = p.m_blur.m_use ? p.m_blur.m_quality : p.m_glow.m_quality;
    if (blurOrGlow)
    {
        m_afxBlurResult = getRenderBuffer((passes & 1u) != 0 ? BlurSlotB : BlurSlotA);
        CopySurface(ctx, m_afxBlurResult, scene, GFX_BLEND_COPY, false, tileScale);
    }

    const bool sceneEffects = p.m_colorSetting.m_use || p.m_refraction.m_use || p.m_tile.m_use || p.m_mosaic.m_use ||
                              p.m_negatif.m_use || p.m_kalei.m_use || p.m_eyeFish.m_use || p.m_mirror.m_use ||
                              p.m_oldTV.m_use || p.m_noise.m_use;
    if (sceneEffects)
    {
        if (tileScale != 1.0f || p.m_kalei.m_use || !blurOrGlow)
        {
            CopySurface(ctx, getRenderBuffer(SceneCopyPassSlot), scene, GFX_BLEND_COPY, false, tileScale);
        }
        else
        {
            // The blur copy already preserved the scene: slot 1 takes the
            // scene buffer and slot 0 the free one, which the merged pass
            // then draws into.
            TextureBuffer*& slot0 = renderBufferSlot(ScenePassSlot);
            TextureBuffer*& slot1 = renderBufferSlot(SceneCopyPassSlot);
            TextureBuffer* swap = slot0;
            slot0 = slot1;
            slot1 = swap;
        }
        m_afxSceneCopy = getRenderBuffer(SceneCopyPassSlot);
    }

    BeginAFXPostProcess(true);
    if (blurOrGlow)
    {
        const u32 bufferHeight = getRenderBuffer(ScenePassSlot)->m_height;
        const f32 heightRatio =
            bufferHeight != 0 ? static_cast<f32>(m_screenHeight) / static_cast<f32>(bufferHeight) : 1.0f;
        const f32 size = heightRatio * (p.m_blur.m_use ? p.m_blur.m_size : static_cast<f32>(p.m_glow.m_size));
        PrepareBlurTarget(ctx, size, passes);
    }
    AFXpostProcessPass(ctx, p);
    EndAFXPostProcess(true, static_cast<GFX_BLENDMODE>(7));
    m_afxBlurResult = nullptr;
    m_afxSceneCopy = nullptr;
}

void GFXAdapter_OpenGLES2::PrepareBlurTarget(RenderPassContext& ctx, f32 size, u32 passes)
{
    TextureBuffer* target = getRenderBuffer((passes & 1u) != 0 ? BlurSlotA : BlurSlotB);
    TextureBuffer* source = m_afxBlurResult;
    if (!hasTexture(target) || !hasTexture(source))
        return;
    const u32 width = target->m_width;
    const u32 height = target->m_height;
    if (width == 0 || height == 0)
        return;
    const SavedRegularPassViewport regularViewport = saveRegularPassViewport();

    m_worldViewProj.push();
    setOrthoView(0.0f, static_cast<f32>(width), 0.0f, static_cast<f32>(height));

    setDefaultGFXPrimitiveParam();
    PrimitiveContext pc(&ctx, &m_defaultPrimitiveParam);
    DrawCallContext dc(&pc);
    setGfxMatDefault(dc);
    const ShaderGroupIds& ids = m_shaderIds.getGroup(ShaderGroup_AfterFx);
    setShaderGroup(ids.m_key);
    setVertexShaderEntry(ids.m_vertexEntries[AfterFx_VS_blur], 0);
    setPixelShaderEntry(ids.m_pixelEntries[AfterFx_PS_BigBlur], 0);
    setAfxPassState(dc.m_stateCache, GFX_BLEND_COPY);

    const f32 texelX = 1.0f / static_cast<f32>(width);
    const f32 texelY = 1.0f / static_cast<f32>(height);
    f32 offsetX = texelX * size / 2.0f;
    f32 offsetY = texelY * size / 2.0f;
    const f32 divisor = static_cast<f32>(passes);
    const f32 stepX = offsetX / divisor;
    const f32 stepY = offsetY / divisor;

    for (u32 pass = 0; pass == 0 || (pass < passes && offsetX >= texelX + 0.00001f); ++pass)
    {
        setRenderBuffers(target, getCurrentDepthBuffer());
        setupViewport(0, 0, static_cast<i32>(width), static_cast<i32>(height));
        m_afxBlurResult = target;
        SetTextureBind(0, &source->m_platformTexture, true);
        setTextureAdressingMode(0, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
        const f32 offset[4] = {offsetX, offsetY, offsetX, offsetY};
        setVertexShaderConstantF(BlurOffsetRegister, offset, 1);
        drawScreenQuadC(dc, 0.0f, 0.0f, static_cast<f32>(width), static_cast<f32>(height), 0.0f, White, 0.0f, false);
        TextureBuffer* next = source;
        source = target;
        target = next;
        offsetX -= stepX;
        offsetY -= stepY;
    }

    reapplyCurrentView();
    m_worldViewProj.pop();
    restoreRegularPassViewport(regularViewport);
}

void GFXAdapter_OpenGLES2::AFXpostProcessPass(RenderPassContext& ctx, AFXPostProcess& p)
{
    setRenderTargetForPass(m_currentPass, false);
    setDefaultGFXPrimitiveParam();
    PrimitiveContext pc(&ctx, &m_defaultPrimitiveParam);
    DrawCallContext dc(&pc);
    setGfxMatDefault(dc);

    const ShaderGroupIds& ids = m_shaderIds.getGroup(ShaderGroup_AfterFx);
    const auto define = [&ids](AfterFxDefine d) { return ids.m_defines[d]; };
    f32 reg[AfterFxRegisterCount][4] = {};
    u64 defines = 0;
    bool anyDefine = false;
    const auto addDefine = [&](AfterFxDefine d)
    {
        defines |= define(d);
        anyDefine = true;
    };
    GFX_BLENDMODE blend = GFX_BLEND_ALPHA;
    BasePlatformTexture* sceneCopy = m_afxSceneCopy != nullptr ? &m_afxSceneCopy->m_platformTexture : nullptr;

    if (p.m_blur.m_use || p.m_glow.m_use)
    {
        SetTextureBind(0, m_afxBlurResult != nullptr ? &m_afxBlurResult->m_platformTexture : nullptr, true);
        setTextureAdressingMode(0, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
        addDefine(AfterFx_BLUR);
    }
    if (p.m_refraction.m_use || p.m_colorSetting.m_use)
    {
        SetTextureBind(1, sceneCopy, true);
        setTextureAdressingMode(1, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
    }
    if (p.m_glow.m_use && !p.m_blur.m_use)
    {
        addDefine(AfterFx_GLOW);
        blend = static_cast<GFX_BLENDMODE>(7);
        const AFX_GlowParam& g = p.m_glow;
        if (!(g.m_rangeStart == 0.0f && g.m_rangeEnd == 1.0f) && g.m_useRange)
        {
            addDefine(AfterFx_TONEMAP);
            const f32 s = g.m_rangeEnd >= 1.0f ? g.m_rangeEnd : 1.0f;
            const f32 y = s <= 4.0f ? (s - 1.0f) / 3.0f : 1.0f;
            setRegister(reg[2], g.m_rangeStart, y, 0.0f, 0.0f);
        }
    }
    if (p.m_refraction.m_use)
    {
        TextureBuffer* refraction = getRenderBuffer(RefractionSlot);
        SetTextureBind(2, refraction != nullptr ? &refraction->m_platformTexture : nullptr, true);
        setTextureAdressingMode(2, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
        addDefine(AfterFx_REFRACTION);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_colorSetting.m_use)
    {
        const AFX_ColorSettingParam& c = p.m_colorSetting;
        const f32 r = c.m_tint.m_r * c.m_tint.m_a;
        const f32 g = c.m_tint.m_g * c.m_tint.m_a;
        const f32 b = c.m_tint.m_b * c.m_tint.m_a;
        const f32 mulSat = c.m_contrast * c.m_saturation;
        const f32 mulGrey = c.m_contrast * (1.0f - c.m_saturation);
        const f32 add = c.m_brightness + c.m_contrast * c.m_contrastOffset;
        setRegister(reg[3], r * mulSat, g * mulSat, b * mulSat, 0.0f);
        setRegister(reg[4], r * mulGrey, g * mulGrey, b * mulGrey, 0.0f);
        setRegister(reg[5], r * add, g * add, b * add, 0.0f);
        const bool neutral = c.m_saturation == 1.0f && c.m_contrastOffset == 0.0f && c.m_brightness == 0.0f &&
                             c.m_contrast == 1.0f && c.m_tint.m_r == 1.0f && c.m_tint.m_g == 1.0f &&
                             c.m_tint.m_b == 1.0f && c.m_tint.m_a == 1.0f;
        if (!neutral)
            addDefine(AfterFx_COLOR_CORRECTION);
        SetTextureBind(1, sceneCopy, true);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_mosaic.m_use)
    {
        SetTextureBind(1, sceneCopy, true);
        setTextureAdressingMode(1, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
        const f32 W = static_cast<f32>(m_screenWidth);
        const f32 H = static_cast<f32>(m_screenHeight);
        const TextureBuffer* sceneBuffer = getRenderBuffer(ScenePassSlot);
        const f32 R =
            sceneBuffer != nullptr && sceneBuffer->m_height != 0 ? static_cast<f32>(sceneBuffer->m_height) : H;
        const f32 e = p.m_mosaic.m_weight * ((H / R) * p.m_mosaic.m_pixelSize - 1.0f) + 1.0f;
        setRegister(reg[7], e / W, W / e, e * 0.5f / W, H / W);
        addDefine(AfterFx_MOSAIC);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_eyeFish.m_use)
    {
        SetTextureBind(1, sceneCopy, true);
        setTextureAdressingMode(1, GFXTADDRESS_MIRROR, GFXTADDRESS_MIRROR);
        setTextureAdressingMode(0, GFXTADDRESS_MIRROR, GFXTADDRESS_MIRROR);
        setRegister(reg[8], p.m_eyeFish.m_strength, p.m_eyeFish.m_weight, p.m_eyeFish.m_scale, 0.0f);
        addDefine(AfterFx_EYEFISH);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_mirror.m_use)
    {
        SetTextureBind(1, sceneCopy, true);
        setTextureAdressingMode(1, GFXTADDRESS_MIRROR, GFXTADDRESS_MIRROR);
        const f32 f = p.m_mirror.m_weight;
        const f32 x = p.m_mirror.m_axisX;
        const f32 y = p.m_mirror.m_axisY;
        const f32 mx = x < 0.0f ? std::fabs(x * f) : std::fabs(x * f) - 1.0f;
        const f32 my = y < 0.0f ? std::fabs(y * f) : std::fabs(y * f) - 1.0f;
        setRegister(reg[9], mx, my, x < 0.0f ? 1.0f : -1.0f, y < 0.0f ? 1.0f : -1.0f);
        addDefine(AfterFx_MIRROR);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_tile.m_use)
    {
        SetTextureBind(1, sceneCopy, true);
        setTextureAdressingMode(1, GFXTADDRESS_WRAP, GFXTADDRESS_WRAP);
        const f32 t = (1.0f / p.m_tile.m_count - 1.0f) * p.m_tile.m_weight + 1.0f;
        setRegister(reg[6], t, 0.0f, 0.0f, 0.0f);
        addDefine(AfterFx_TILE);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_negatif.m_use)
    {
        SetTextureBind(1, sceneCopy, true);
        addDefine(AfterFx_NEGATIF);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_oldTV.m_use)
    {
        const AFX_OldTVParam& tv = p.m_oldTV;
        const f64 now = systemTime();
        if (now - m_afxOldTVFlashTime > static_cast<f64>(tv.m_period))
            m_afxOldTVFlashTime = now;
        SetTextureBind(1, sceneCopy, true);
        setTextureAdressingMode(1, GFXTADDRESS_WRAP, GFXTADDRESS_WRAP);
        if (tv.m_texture != nullptr && tv.m_texture->isPhysicallyLoaded() &&
            tv.m_texture->getPlatformTexture() != nullptr)
            SetTextureBind(3, tv.m_texture->getPlatformTexture(), true);
        const f32 flash = 1.0f - static_cast<f32>((now - m_afxOldTVFlashTime) / static_cast<f64>(tv.m_period));
        setRegister(reg[10], tv.m_intensity * tv.m_weight, tv.m_scale * tv.m_weight, tv.m_grain, flash);
        addDefine(AfterFx_OLD_TV);
        blend = GFX_BLEND_COPY;
    }
    if (p.m_noise.m_use)
    {
        const f64 now = systemTime();
        const f32 fraction = static_cast<f32>(now - std::floor(now));
        setRegister(reg[11], 1.0f - fraction, p.m_noise.m_amount, p.m_noise.m_size / 10.0f, 10.0f / p.m_noise.m_size);
        SetTextureBind(1, sceneCopy, true);
        addDefine(AfterFx_NOISE);
        blend = GFX_BLEND_COPY;
    }

    if (!anyDefine)
        return;
    if (isBlendingValue(p))
        defines |= define(AfterFx_BLEND_VALUE);
    setRegister(reg[0], p.m_glow.m_intensity, p.m_glow.m_weight, p.m_blur.m_weight, p.m_colorSetting.m_weight);
    setRegister(reg[1], p.m_refraction.m_weight / 255.0f, p.m_negatif.m_weight, p.m_oldTV.m_weight, p.m_noise.m_weight);

    setShaderGroup(ids.m_key);
    setVertexShaderEntry(ids.m_vertexEntries[AfterFx_VS_PCT1], 0);
    setPixelShaderEntry(ids.m_pixelEntries[AfterFx_PS_mergedEffect], defines);
    setPixelShaderConstantF(0, &reg[0][0], AfterFxRegisterCount);

    setAfxPassState(dc.m_stateCache, blend);
    drawScreenQuad(dc, 0.0f, 0.0f, static_cast<f32>(m_screenWidth), static_cast<f32>(m_screenHeight), 0.0f, White,
                   false);
}

void GFXAdapter_OpenGLES2::blurFluidRenderBuffer(RenderPassContext& ctx)
{
    TextureBuffer* blurTarget = getRenderBuffer(FluidBlurSlot);
    TextureBuffer* fluid = getRenderBuffer(FluidSlot);
    if (!isInitialized() || !hasTexture(blurTarget) || !hasTexture(fluid))
        return;
    const GFX_ZLIST_PASS_TYPE savedPass = m_currentPass;
    m_currentPass = GFX_ZLIST_PASS_REGULAR;
    const SavedRegularPassViewport regularViewport = saveRegularPassViewport();

    const ShaderGroupIds& ids = m_shaderIds.getGroup(ShaderGroup_AfterFx);
    const u64 gauss = ids.m_defines[AfterFx_GAUSS];
    const auto selectBlur = [this, &ids, gauss]()
    {
        setShaderGroup(ids.m_key);
        setVertexShaderEntry(ids.m_vertexEntries[AfterFx_VS_blur], 0);
        setPixelShaderEntry(ids.m_pixelEntries[AfterFx_PS_BigBlur], gauss);
    };

    u32 width = blurTarget->m_width;
    u32 height = blurTarget->m_height;
    const f32 texelX = width != 0 ? 1.0f / static_cast<f32>(width) : 0.0f;
    const f32 texelY = height != 0 ? 1.0f / static_cast<f32>(height) : 0.0f;
    m_worldViewProj.push();
    setOrthoView(0.0f, static_cast<f32>(width), 0.0f, static_cast<f32>(height));

    setDefaultGFXPrimitiveParam();
    PrimitiveContext pc(&ctx, &m_defaultPrimitiveParam);
    DrawCallContext dc(&pc);
    setGfxMatDefault(dc);
    selectBlur();
    dc.m_stateCache.setColorWriteBits(DrawCallStateCache::ColorWrite_RGBA);
    dc.m_stateCache.m_blendMode = GFX_BLEND_COPY;
    const u32 groups = DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_Blend;
    dc.m_stateCache.m_setGroups |= groups;
    SetDrawCallState(dc.m_stateCache, groups, false);

    setRenderBuffers(blurTarget, getCurrentDepthBuffer());
    setupViewport(0, 0, static_cast<i32>(width), static_cast<i32>(height));
    clear(GFX_CLEAR_COLOR, 0.0f, 0.0f, 0.0f, 0.0f);
    SetTextureBind(0, &fluid->m_platformTexture, true);
    setTextureAdressingMode(0, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
    const f32 offset[4] = {8.0f * texelX, 8.0f * texelY, 8.0f * texelX, 8.0f * texelY};
    setVertexShaderConstantF(BlurOffsetRegister, offset, 1);
    drawScreenQuadC(dc, 0.0f, 0.0f, static_cast<f32>(width), static_cast<f32>(height), 0.0f, White, 0.0f, false);

    if (isFluidGlow())
    {
        const f32 radius = m_fluidBlurValue;
        setRenderBuffers(fluid, getCurrentDepthBuffer());
        SetTextureBind(0, &blurTarget->m_platformTexture, true);
        const f32 glow[4] = {radius * texelX, radius * texelY, radius * texelX, radius * texelY};
        setVertexShaderConstantF(BlurOffsetRegister, glow, 1);
        width = fluid->m_width;
        height = fluid->m_height;
        setOrthoView(0.0f, static_cast<f32>(width), 0.0f, static_cast<f32>(height));
        setupViewport(0, 0, static_cast<i32>(width), static_cast<i32>(height));
        selectBlur();
        drawScreenQuadC(dc, 0.0f, 0.0f, static_cast<f32>(width), static_cast<f32>(height), 0.0f, White, 0.0f, false);
    }

    reapplyCurrentView();
    m_worldViewProj.pop();
    restoreRegularPassViewport(regularViewport);
    m_currentPass = savedPass;
}

void GFXAdapter_OpenGLES2::blurFrontLightRenderBuffer(RenderPassContext&, u32, u32) {}

void GFXAdapter_OpenGLES2::blurBackLightRenderBuffer(RenderPassContext&, u32, u32) {}

void GFXAdapter_OpenGLES2::restoreBackLightRenderBuffer(RenderPassContext& ctx, eLightTexBuffer buffer)
{
    (void)buffer;
    TextureBuffer* alt = getRenderBuffer(BackLightAltSlot);
    TextureBuffer* shared = getRenderBuffer(SharedLightSlot);
    TextureBuffer* back = getRenderBuffer(BackLightSlot);
    // The light buffers are not made on this platform: copying into a buffer
    // without a texture would draw into the scene's place.
    if (!hasTexture(alt) || !hasTexture(shared) || !hasTexture(back))
        return;
    CopySurface(ctx, shared, alt, GFX_BLEND_COPY, false, 1.0f);
    CopySurface(ctx, back, shared, GFX_BLEND_COPY, false, 1.0f);
}
} // namespace ZOR
