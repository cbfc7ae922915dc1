// Member definitions of GFXAdapter_Common, included by the one translation
// unit that instantiates the layer (GFXAdapter_Common.cpp).

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_Common.h"

#include "core/log/Log.h"
#include "core/math/Matrix44.h"
#include "engine/display/Camera.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/GFX_LightManager.h"
#include "engine/display/RenderParam.h"
#include "engine/display/RenderParamManager.h"
#include "engine/display/View.h"
#include "engine/display/ZOR_shader.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/singleton/Singletons.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
namespace GFXAdapterCommonDetail
{
// How many of registerCount registers from firstRegister fit in a file.
inline u32 clampRegisterCount(const char* stage, u32 firstRegister, u32 registerCount, u32 fileSize)
{
    if (firstRegister >= fileSize)
    {
        if (registerCount != 0)
            ZOR_LOG_ERROR("GFXAdapter: %s constants from register %u are past the last register", stage, firstRegister);
        return 0;
    }
    const u32 room = fileSize - firstRegister;
    if (registerCount > room)
    {
        ZOR_LOG_ERROR("GFXAdapter: %s constants %u..%u run past the last register; %u dropped", stage, firstRegister,
                      firstRegister + registerCount - 1, registerCount - room);
        return room;
    }
    return registerCount;
}

// Copies count registers from first on, widening the stage's dirty range
// over the registers whose value changes; an unchanged write marks nothing.
template <class Range>
inline void writeRegisters(f32 (*file)[4], u32 first, const f32* values, u32 count, Range& dirty, u32& stateDirty,
                           u32 stageBit)
{
    u32 changedFirst = count;
    u32 changedEnd = 0;
    for (u32 i = 0; i < count; ++i)
    {
        if (std::memcmp(file[first + i], values + 4 * i, sizeof file[0]) == 0)
            continue;
        std::memcpy(file[first + i], values + 4 * i, sizeof file[0]);
        changedFirst = std::min(changedFirst, i);
        changedEnd = i + 1;
    }
    if (changedEnd == 0)
        return;
    dirty.add(first + changedFirst, first + changedEnd);
    stateDirty |= stageBit;
}

// Register i holds column i of a row-vector matrix, so that a shader gets
// component i of p x M as dot(register i, p).
inline void writeMatrixColumns(const Matrix44& m, f32 (*registers)[4], u32 columns)
{
    for (u32 c = 0; c < columns; ++c)
    {
        for (u32 r = 0; r < 4; ++r)
            registers[c][r] = m.m[r][c];
    }
}

inline void setRegister(f32* reg, f32 x, f32 y, f32 z, f32 w)
{
    reg[0] = x;
    reg[1] = y;
    reg[2] = z;
    reg[3] = w;
}

inline void setRegister(f32* reg, const Color& c)
{
    setRegister(reg, c.m_r, c.m_g, c.m_b, c.m_a);
}

// The bit of a define of a core group; 0 for a define the loaded group does
// not have (its id then holds every bit).
inline u64 defineBit(const ShaderGroupIds& ids, u32 index)
{
    const u64 bit = ids.m_defines[index];
    return bit == ~0ull ? 0ull : bit;
}

inline f32 reciprocal(f32 v)
{
    return v != 0.0f ? 1.0f / v : 0.0f;
}
} // namespace GFXAdapterCommonDetail

template <class Platform>
GFXAdapter_Common<Platform>::GFXAdapter_Common()
{
    using namespace GFXAdapterCommonDetail;
    m_fogVertexParams.resize(2);
    m_fogPixelParams.resize(2);
    m_fogIndices.resize(2);
    m_vertexShaderParameterDB.clear();
    m_pixelShaderParameterDB.clear();
    UVTransform identity;
    identity.m_transform.setIdentity();
    writeUVTransformRegisters(identity, &m_vertexBlock[VReg_UVTransform0]);
    writeUVTransformRegisters(identity, &m_vertexBlock[VReg_UVTransform1]);
    setRegister(m_vertexBlock[VReg_GlobalColor], m_globalColor);
    setRegister(m_vertexBlock[VReg_ZInject], 0.0f, 0.0f, 0.0f, 1.0f);
    writeMatrixColumns(Matrix44::Identity(), &m_vertexBlock[VReg_WorldViewProj], 4);
    writeMatrixColumns(Matrix44::Identity(), &m_vertexBlock[VReg_World], 4);
}

template <class Platform>
GFXAdapter_Common<Platform>::~GFXAdapter_Common() = default;

template <class Platform>
void GFXAdapter_Common<Platform>::setVertexShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount)
{
    const u32 count =
        GFXAdapterCommonDetail::clampRegisterCount("vertex", firstRegister, registerCount, ShaderRegisterCount);
    if (count != 0 && values != nullptr)
        GFXAdapterCommonDetail::writeRegisters(m_vertexRegisters, firstRegister, values, count, m_vertexDirtyRange,
                                               m_stateDirty, DirtyVertexConstants);
}

template <class Platform>
void GFXAdapter_Common<Platform>::setPixelShaderConstantF(u32 firstRegister, const f32* values, u32 registerCount)
{
    const u32 count =
        GFXAdapterCommonDetail::clampRegisterCount("pixel", firstRegister, registerCount, ShaderRegisterCount);
    if (count != 0 && values != nullptr)
        GFXAdapterCommonDetail::writeRegisters(m_pixelRegisters, firstRegister, values, count, m_pixelDirtyRange,
                                               m_stateDirty, DirtyPixelConstants);
}

template <class Platform>
void GFXAdapter_Common<Platform>::resetShaderSelection()
{
    m_shaderGroup = m_defaultShaderGroup;
    m_vsEntry = NoShaderEntry;
    m_psEntry = NoShaderEntry;
    m_vsDefines = 0;
    m_psDefines = 0;
}

template <class Platform>
void GFXAdapter_Common<Platform>::setShadersForDrawCall(u8 group, u8 vsEntry, u64 vsDefines, u8 psEntry, u64 psDefines)
{
    m_vsEntry = vsEntry;
    m_vsDefines = vsDefines;
    ZOR_shader* shader = m_shaderManager.getShaderGroup(group);
    setVertexShader(shader != nullptr ? shader->getVertexShaderBinary(vsEntry, vsDefines) : nullptr);
    setPixelShader(shader != nullptr ? shader->getPixelShaderBinary(psEntry, psDefines) : nullptr);
}

// ---- Materials -------------------------------------------------------------

template <class Platform>
bool GFXAdapter_Common<Platform>::isCurrentPassMaterial(const GFX_MATERIAL& material) const
{
    const GFXMaterialShader_Template* tpl = material.getShaderTemplate();
    const bool regular = tpl != nullptr && tpl->m_standardPasses;
    const u32 kind = material.getMaterialType();
    switch (m_currentPass)
    {
    case GFX_ZLIST_PASS_ZPREPASS:
    {
        // Only opaque-like blends can fill the depth buffer ahead.
        const u32 blend = material.getBlendMode();
        return kind != GFX_MATERIAL::MatType_Refraction && regular &&
               (blend == 1 || blend == 2 || blend == 3 || blend == 12);
    }
    case GFX_ZLIST_PASS_3D:
    case GFX_ZLIST_PASS_REGULAR:
    case GFX_ZLIST_PASS_2D:
    case GFX_ZLIST_PASS_SCREENSHOT:
        return regular;
    case GFX_ZLIST_PASS_FRONT_LIGHT:
        return tpl != nullptr && tpl->m_frontLight;
    case GFX_ZLIST_PASS_BACK_LIGHT:
        return tpl != nullptr && tpl->m_backLight;
    case GFX_ZLIST_PASS_REFRACTION:
        return kind == GFX_MATERIAL::MatType_Refraction;
    case GFX_ZLIST_PASS_REFLECTION_PREPASS:
        return isReflectionDrawn() && kind == GFX_MATERIAL::MatType_7;
    case GFX_ZLIST_PASS_REFLECTION:
    {
        // The primitive parameters' flag after the static-fog flag lets a
        // primitive show in reflections.
        const bool allowed = m_currentPrimitiveParam == nullptr || m_currentPrimitiveParam->m_useShadow;
        if (!isReflectionDrawn() || !allowed || kind == GFX_MATERIAL::MatType_Refraction ||
            kind == GFX_MATERIAL::MatType_7)
            return false;
        const i32 mode =
            tpl != nullptr ? tpl->m_reflection : GFXMaterialShader_Template::Reflection_FollowStandardPasses;
        if (mode == GFXMaterialShader_Template::Reflection_FollowStandardPasses)
            return regular;
        return mode == GFXMaterialShader_Template::Reflection_Always;
    }
    case GFX_ZLIST_PASS_FLUID:
        return kind == GFX_MATERIAL::MatType_FluidOnly;
    case GFX_ZLIST_PASS_MASK:
        return true;
    default:
        return false;
    }
}

template <class Platform>
bool GFXAdapter_Common<Platform>::setGfxMaterial(DrawCallContext& dc, const GFX_MATERIAL& material)
{
    using namespace GFXAdapterCommonDetail;
    DrawCallStateCache& st = dc.m_stateCache;
    const GFX_ZLIST_PASS_TYPE pass = m_currentPass;
    const GFXMaterialShader_Template* tpl = material.getShaderTemplate();
    const GFX_MaterialParamsValues& params = material.getMatParams();
    const f32 a = params.m_floats[0];
    const f32 b = params.m_floats[1];
    const f32 c = params.m_floats[2];
    const f32 e = material.getParamBlock().m_values[0];

    // 1. Culling.
    st.m_cullMode = material.getTwoSided() ? GFX_CULL_NONE : GFX_CULL_FRONT;
    st.m_setGroups |= DrawCallStateCache::Group_Cull;

    // 2. Pass filter.
    if (!isCurrentPassMaterial(material))
    {
        m_materialSkipped = true;
        return false;
    }
    m_materialSkipped = false;

    // 3. Kind-specific preparation.
    const u32 kind = material.getMaterialType();
    switch (kind)
    {
    case GFX_MATERIAL::MatType_Refraction:
        prepareGfxMatRefraction(material);
        m_materialKind = kind;
        break;
    case GFX_MATERIAL::MatType_AlphaFade:
        prepareGfxMatAlphaFade(material);
        m_materialKind = kind;
        break;
    case GFX_MATERIAL::MatType_7:
        setRegister(m_reflectionParams, e * a, 0.0f, 0.0f, 0.0f);
        m_materialKind = kind;
        break;
    case GFX_MATERIAL::MatType_Fluid:
        prepareGfxMatFluid(material);
        m_materialKind = kind;
        break;
    case GFX_MATERIAL::MatType_MaskedTexture:
        prepareGfxMatMaskedTex(material);
        m_materialKind = kind;
        break;
    case 6:
    case GFX_MATERIAL::MatType_Mask:
        m_materialKind = kind;
        break;
    default:
        m_materialKind = 0;
        break;
    }

    // 4. Separate alpha texture.
    m_separateAlphaTexture = false;
    if (tpl != nullptr && tpl->m_secondLayer)
    {
        Texture* alpha = material.getTexture(TEXSET_ID_SECOND_LAYER);
        if (alpha != nullptr)
            SetTexture(4, alpha, true);
        m_separateAlphaTexture = alpha != nullptr;
    }

    // 5. Blend textures.
    m_blendTexture = false;
    if (tpl != nullptr && tpl->m_extraPair)
    {
        Texture* first = material.getTexture(TEXSET_ID_EXTRA_0);
        if (first != nullptr)
            SetTexture(2, first, true);
        Texture* second = material.getTexture(TEXSET_ID_EXTRA_1);
        SetTexture(10, second != nullptr ? second : m_whiteOpaqueTexture, true);
        m_blendTexture = first != nullptr;
    }

    // 6. UV transforms.
    UVTransform uv;
    uv.m_transform.setIdentity();
    if (material.getUVAnim(0).m_flags != 0)
        computeUVAnim(material.getUVAnim(0), uv);
    writeUVTransformRegisters(uv, &m_vertexBlock[VReg_UVTransform0]);
    if (m_separateAlphaTexture)
    {
        UVTransform uv1;
        uv1.m_transform.setIdentity();
        if (material.getUVAnim(1).m_flags != 0)
            computeUVAnim(material.getUVAnim(1), uv1);
        writeUVTransformRegisters(uv1, &m_vertexBlock[VReg_UVTransform1]);
    }

    // 7. Stencil modes.
    switch (material.getStencilMode())
    {
    case GFX_MATERIAL::StencilMode_Vectors:
        setVertexShaderConstantF(VReg_MaterialVectors, &params.m_vectors[0].m_x, 2);
        break;
    case GFX_MATERIAL::StencilMode_Write:
        st.m_stencilEnable = true;
        st.m_stencilFunc = GFX_CMP_ALWAYS;
        st.m_stencilPassOp = GFX_STENCIL_REPLACE;
        st.m_stencilDepthFailOp = GFX_STENCIL_REPLACE;
        st.m_stencilFailOp = GFX_STENCIL_REPLACE;
        st.m_stencilRef = 0x10;
        st.m_stencilReadMask = 0x10;
        st.m_stencilWriteMask = 0x10;
        st.setColorWriteBits(0);
        st.m_depthTestEnable = false;
        st.m_depthWriteEnable = false;
        st.m_setGroups |=
            DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_Depth | DrawCallStateCache::Group_Stencil;
        break;
    case GFX_MATERIAL::StencilMode_Test:
        st.m_stencilEnable = true;
        st.m_stencilFunc = GFX_CMP_NOTEQUAL;
        st.m_stencilPassOp = GFX_STENCIL_ZERO;
        st.m_stencilDepthFailOp = GFX_STENCIL_ZERO;
        st.m_stencilFailOp = GFX_STENCIL_ZERO;
        st.m_stencilRef = 0x10;
        st.m_stencilReadMask = 0x10;
        st.m_stencilWriteMask = 0x10;
        st.m_setGroups |= DrawCallStateCache::Group_Stencil;
        break;
    default:
        break;
    }

    // 8. Blend mode.
    st.m_blendMode = static_cast<GFX_BLENDMODE>(material.getBlendMode());
    st.m_setGroups |= DrawCallStateCache::Group_Blend;

    // 9. Alpha test, stencil layers, depth test and alpha mask.
    if (pass != GFX_ZLIST_PASS_ZPREPASS)
    {
        const u32 testOverride = material.getAlphaTestOverride();
        const u32 refOverride = material.getAlphaRefOverride();
        st.m_alphaTestEnable = testOverride != GFX_MATERIAL::Override_FromTemplate
                                   ? testOverride != 0
                                   : (tpl != nullptr && tpl->m_alphaTest);
        const u32 reference = refOverride != GFX_MATERIAL::Override_FromTemplate
                                  ? refOverride
                                  : (tpl != nullptr ? tpl->m_alphaRef : 128u);
        st.m_alphaRef = static_cast<u8>(reference);
        st.m_setGroups |= DrawCallStateCache::Group_AlphaTest;

        if (material.getNoSelfOverlap())
        {
            // Each such draw gets its own stencil value 1..15 so that it never
            // blends over itself.
            st.m_stencilEnable = true;
            st.m_stencilFunc = GFX_CMP_NOTEQUAL;
            st.m_stencilPassOp = GFX_STENCIL_REPLACE;
            st.m_stencilDepthFailOp = GFX_STENCIL_KEEP;
            st.m_stencilFailOp = GFX_STENCIL_KEEP;
            st.m_stencilRef = m_stencilLayer;
            st.m_stencilReadMask = 15;
            st.m_stencilWriteMask = 15;
            st.m_setGroups |= DrawCallStateCache::Group_Blend | DrawCallStateCache::Group_AlphaTest |
                              DrawCallStateCache::Group_Stencil;
            m_stencilLayer = m_stencilLayer >= 15 ? 1 : static_cast<u8>(m_stencilLayer + 1);
        }
        if (material.getNoDepthTest())
        {
            st.m_depthTestEnable = false;
            st.m_setGroups |= DrawCallStateCache::Group_Depth;
        }

        const u32 alphaGroups = DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_BlendAlpha;
        if ((isReflectionDrawn() && pass == GFX_ZLIST_PASS_REFLECTION) || pass == GFX_ZLIST_PASS_FLUID)
        {
            st.m_alphaMaskMode = GFX_ALPHAMASK_ADDALPHA;
            st.m_colorWriteMask |= DrawCallStateCache::ColorWrite_Alpha;
            st.m_setGroups |= alphaGroups;
        }
        else if (kind == GFX_MATERIAL::MatType_Refraction)
        {
            st.m_alphaMaskMode = GFX_ALPHAMASK_ADDALPHA;
            m_refractionSeen = true;
            st.m_setGroups |= DrawCallStateCache::Group_BlendAlpha;
            if (pass != GFX_ZLIST_PASS_REFRACTION)
            {
                st.setColorWriteBits(DrawCallStateCache::ColorWrite_Alpha);
                st.m_setGroups |= DrawCallStateCache::Group_ColorWrite;
            }
        }
        else if (m_refractionSeen)
        {
            st.m_alphaMaskMode = GFX_ALPHAMASK_SUBALPHA;
            st.m_colorWriteMask |= DrawCallStateCache::ColorWrite_Alpha;
            st.m_setGroups |= alphaGroups;
        }
        else if (m_screenshotModeName != nullptr)
        {
            st.m_alphaMaskMode = GFX_ALPHAMASK_ADDALPHA;
            st.m_colorWriteMask |= DrawCallStateCache::ColorWrite_Alpha;
            st.m_setGroups |= alphaGroups;
        }
    }

    // 10. Depth-only materials.
    if (kind == GFX_MATERIAL::MatType_10)
    {
        const u8 keepAlpha = pass == GFX_ZLIST_PASS_ZPREPASS
                                 ? static_cast<u8>(st.m_colorWriteMask & DrawCallStateCache::ColorWrite_Alpha)
                                 : static_cast<u8>(0);
        st.setColorWriteBits(keepAlpha);
        st.m_depthWriteEnable = true;
        if (pass == GFX_ZLIST_PASS_ZPREPASS)
            st.m_depthFunc = GFX_CMP_ALWAYS;
        st.m_alphaTestEnable = false;
        st.m_setGroups |= DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_AlphaTest |
                          DrawCallStateCache::Group_Depth;
        m_depthInjectOffset = e + a;
    }
    else
    {
        m_depthInjectOffset = 0.0f;
    }

    // 11. Fluid pass.
    if (pass == GFX_ZLIST_PASS_FLUID)
    {
        m_fluidGlow = params.m_ints[0] != 0;
        m_fluidBlurValue = a;
        setRegister(m_fluidParams, b, m_currentDepth, c, 0.0f);
        std::memcpy(m_vertexBlock[VReg_Fluid], m_fluidParams, sizeof m_fluidParams);
    }

    // 12. Colour-mask texture.
    Texture* colorMask = material.getTexture(TEXSET_ID_COLORS);
    if (colorMask != nullptr)
        SetTexture(5, colorMask, true);
    m_colorMaskTexture = colorMask != nullptr;

    // 13. Diffuse texture.
    Texture* diffuse = material.getTexture(TEXSET_ID_DIFFUSE);
    if (diffuse != nullptr)
        SetTexture(0, diffuse, material.getSlot0BindSwitch() != 0);

    // 14. Material lighting.
    if (m_lightManager != nullptr)
        m_lightManager->setMaterialLighting(&material);
    return true;
}

template <class Platform>
void GFXAdapter_Common<Platform>::beginViewDisplay()
{
    GFXAdapter::beginViewDisplay();
    m_refractionSeen = false;
}

template <class Platform>
bool GFXAdapter_Common<Platform>::setGfxMatDefault(DrawCallContext& dc)
{
    return setGfxMaterial(dc, m_defaultMaterial);
}

template <class Platform>
void GFXAdapter_Common<Platform>::prepareGfxMatRefraction(const GFX_MATERIAL& material)
{
    Texture* source = material.getTexture(TEXSET_ID_2);
    if (source == nullptr)
        source = material.getTexture(TEXSET_ID_DIFFUSE);
    if (source != nullptr)
        SetTexture(2, source, true);
    const GFX_MaterialParamsValues& params = material.getMatParams();
    const f32 invWidth = GFXAdapterCommonDetail::reciprocal(m_viewport2D[2]);
    GFXAdapterCommonDetail::setRegister(m_refractionParams, params.m_floats[0], params.m_floats[1] * 255.0f * invWidth,
                                        invWidth, 0.0f);
}

template <class Platform>
void GFXAdapter_Common<Platform>::prepareGfxMatMaskedTex(const GFX_MATERIAL& material)
{
    (void)material;
    Texture* mask = m_useSecondMaskTexture ? m_blackOpaqueTexture : m_whiteOpaqueTexture;
    bindTexture(4, mask, true, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
}

template <class Platform>
void GFXAdapter_Common<Platform>::prepareGfxMatFluid(const GFX_MATERIAL& material)
{
    using namespace GFXAdapterCommonDetail;
    resetShaderSelection();
    const GFX_MaterialParamsValues& params = material.getMatParams();
    bindRenderBufferSlot(1, 10, false);
    if (params.m_ints[0] != 0)
        bindRenderBufferSlot(2, 11, false);
    const f32 a = params.m_floats[0];
    const f32 b = params.m_floats[1];
    const f32 c = params.m_floats[2];
    const f32 d = params.m_floats[3];
    const f32 range = reciprocal(a - b);
    f32 regs[7][4];
    setRegister(regs[0], a, b, c, d);
    setRegister(regs[1], range, b * range, 2.0f * reciprocal(c), range - b * range);
    for (u32 i = 0; i < 5; ++i)
        setRegister(regs[2 + i], params.m_vectors[i].m_x, params.m_vectors[i].m_y, params.m_vectors[i].m_z,
                    params.m_vectors[i].m_w);
    setPixelShaderConstantF(PReg_Fluid, regs[0], 7);
    m_fluidEmboss = params.m_ints[1] != 0;
}

template <class Platform>
void GFXAdapter_Common<Platform>::bindRenderBufferSlot(u32 unit, u32 slot, bool linear)
{
    auto* buffer = static_cast<Platform*>(this)->getRenderBuffer(slot);
    if (buffer != nullptr && buffer->m_glName != 0)
        bindTexture(unit, &buffer->m_platformTexture, linear, GFXTADDRESS_CLAMP, GFXTADDRESS_CLAMP);
}

template <class Platform>
void GFXAdapter_Common<Platform>::computeUVAnim(const GFX_UVANIM& anim, UVTransform& out)
{
    using namespace GFXAdapterCommonDetail;
    // The animation advances where it is stored: materials keep their
    // animation state between draws.
    GFX_UVANIM& a = const_cast<GFX_UVANIM&>(anim);
    if ((a.m_flags & GFX_UVANIM::UVANIM_F_FREEZE) == 0)
    {
        const Singletons* singletons = Singletons::m_this;
        const u32 frame = singletons != nullptr ? singletons->m_frameNumber : a.m_lastFrame;
        const f32 dt = singletons != nullptr ? singletons->m_logicDT : 1.0f / 60.0f;
        const f32 n = static_cast<f32>(static_cast<i32>(frame - a.m_lastFrame));
        if ((a.m_flags & GFX_UVANIM::UVANIM_F_TRANS) != 0 && frame != a.m_lastFrame && !m_uvAnimPaused)
        {
            // fmod keeps the sign: each offset stays within (-8, 8).
            a.m_scrollU = std::fmod(a.m_scrollU + a.m_speedU * n * dt, 8.0f);
            a.m_scrollV = std::fmod(a.m_scrollV + a.m_speedV * n * dt, 8.0f);
        }
        if ((a.m_flags & GFX_UVANIM::UVANIM_F_ROTATE) != 0 && !m_uvAnimPaused)
            a.m_rotation += a.m_rotationSpeed * n * dt;
        a.m_lastFrame = frame;
    }
    const Vec2d translation(a.m_offsetU + a.m_scrollU * a.m_tilingU, -a.m_offsetV - a.m_scrollV * a.m_tilingV);
    const Vec2d scale(reciprocal(a.m_tilingU), reciprocal(a.m_tilingV));
    const Vec2d pivot(a.m_pivotU * a.m_tilingU, -a.m_pivotV * a.m_tilingV);
    out.m_transform.setFrom(translation, -a.m_rotation, scale, pivot);
    out.m_extra[0] = a.m_transformValue0;
    out.m_extra[1] = a.m_transformValue1;
}

template <class Platform>
void GFXAdapter_Common<Platform>::writeUVTransformRegisters(const UVTransform& transform, f32 (*registers)[4])
{
    const Transform2d& t = transform.m_transform;
    GFXAdapterCommonDetail::setRegister(registers[0], t.m_rot.m_xAxis.x, t.m_rot.m_yAxis.x, t.m_pos.x,
                                        transform.m_extra[0]);
    GFXAdapterCommonDetail::setRegister(registers[1], t.m_rot.m_xAxis.y, t.m_rot.m_yAxis.y, t.m_pos.y,
                                        transform.m_extra[1]);
}

// ---- Draw calls --------------------------------------------------------------

template <class Platform>
bool GFXAdapter_Common<Platform>::beginDrawCall(DrawCallContext& dc)
{
    using namespace GFXAdapterCommonDetail;
    const u8 group = m_shaderGroup;
    const u8 maskKey = m_shaderIds.getGroup(ShaderGroup_MaskMaterials).m_key;
    const u8 fontKey = m_shaderIds.getGroup(ShaderGroup_Font).m_key;
    const bool defaultGroup = group == m_defaultShaderGroup;
    const bool maskedGroup = maskKey != GFXAdapter_shaderManager::InvalidKey && group == maskKey;

    // 1. A fully transparent alpha-blended draw shows nothing.
    const GFX_BLENDMODE blend = dc.m_stateCache.m_blendMode;
    if ((defaultGroup || maskedGroup) && m_globalColor.m_a == 0.0f && (blend == 2 || blend == 7))
        return false;

    // 2. States.
    DrawCallStateCache passState = passDefaultState(dc);
    applyDrawCallState(dc.m_stateCache, passState, false);

    // 3. Matrices.
    writeMatrixColumns(m_worldViewProj.getWorldViewProj(), &m_vertexBlock[VReg_WorldViewProj], 4);
    writeMatrixColumns(m_worldViewProj.getWorld(), &m_vertexBlock[VReg_World], 4);

    // 4. Shader variant.
    if (defaultGroup)
    {
        commitDefaultShaderVariant(dc);
    }
    else if (maskedGroup)
    {
        commitMaskedShaderVariant(dc);
    }
    else if (fontKey != GFXAdapter_shaderManager::InvalidKey && group == fontKey)
    {
        u64 vsDefines = m_vsDefines;
        adjustZInjectShaderVariant(dc, vsDefines, defineBit(m_shaderIds.getGroup(ShaderGroup_Font), 2));
        setShadersForDrawCall(group, m_vsEntry, vsDefines, m_psEntry, m_psDefines);
    }
    else
    {
        setShadersForDrawCall(group, m_vsEntry, m_vsDefines, m_psEntry, m_psDefines);
    }

    // 5. Registers 0 to 20.
    setVertexShaderConstantF(0, m_vertexBlock[0], VertexBlockRegisters);
    return true;
}

template <class Platform>
void GFXAdapter_Common<Platform>::endDrawCall(DrawCallContext& dc)
{
    DrawCallStateCache passState = passDefaultState(dc);
    restoreDrawCallState(dc.m_stateCache, passState, false);
}

template <class Platform>
void GFXAdapter_Common<Platform>::writeScreenSizeRegister(f32* reg)
{
    // Until a size is given the 2D render size stands for it.
    if (m_screenSize[0] == 0.0f && m_viewport2D[2] != 0.0f)
        updateShaderScreenDimension(static_cast<u32>(m_viewport2D[2]), static_cast<u32>(m_viewport2D[3]));
    std::memcpy(reg, m_screenSize, sizeof m_screenSize);
}

template <class Platform>
u32 GFXAdapter_Common<Platform>::vertexFormat() const
{
    return static_cast<const Platform*>(this)->getCurrentVertexFormat();
}

template <class Platform>
DrawCallStateCache GFXAdapter_Common<Platform>::passDefaultState(const DrawCallContext& dc) const
{
    if (dc.m_primitiveContext != nullptr && dc.m_primitiveContext->m_renderPassContext != nullptr)
        return dc.m_primitiveContext->m_renderPassContext->m_state;
    return DrawCallStateCache();
}

template <class Platform>
const GFXPrimitiveParam& GFXAdapter_Common<Platform>::drawParam(const DrawCallContext& dc) const
{
    if (dc.m_primitiveContext != nullptr && dc.m_primitiveContext->m_primitiveParam != nullptr)
        return *dc.m_primitiveContext->m_primitiveParam;
    if (m_currentPrimitiveParam != nullptr)
        return *m_currentPrimitiveParam;
    return m_defaultPrimitiveParam;
}

template <class Platform>
void GFXAdapter_Common<Platform>::applyMaskPassColorWrite(DrawCallContext& dc, const GFXPrimitiveParam& param)
{
    if (m_currentPass != GFX_ZLIST_PASS_MASK)
        return;
    // The mask pass writes one channel: green for primitives drawn into the
    // mask and the scene, red otherwise.
    dc.m_stateCache.setColorWriteBits(param.m_maskUsage == GFXPrimitiveParam::MaskUsage_MaskAndScene
                                          ? DrawCallStateCache::ColorWrite_Green
                                          : DrawCallStateCache::ColorWrite_Red);
    dc.m_stateCache.m_setGroups |= DrawCallStateCache::Group_ColorWrite;
    SetDrawCallState(dc.m_stateCache, DrawCallStateCache::Group_ColorWrite, false);
}

template <class Platform>
void GFXAdapter_Common<Platform>::getVertexFormatDefaultShaderDefines(i32 format, u8& vsEntry, u64& vsDefines,
                                                                      u8& psEntry, u64& psDefines)
{
    const ShaderVariantIds& ids = GFXAdapter::getVertexFormatDefaultShaderDefines(static_cast<u32>(format));
    vsEntry = ids.m_vertexEntry;
    vsDefines = ids.m_vertexDefines;
    psEntry = ids.m_pixelEntry;
    psDefines = ids.m_pixelDefines;
}

template <class Platform>
void GFXAdapter_Common<Platform>::commitDefaultShaderVariant(DrawCallContext& dc)
{
    using namespace GFXAdapterCommonDetail;
    const ShaderGroupIds& ids = m_shaderIds.getGroup(ShaderGroup_RenderPCT);
    const GFXPrimitiveParam& param = drawParam(dc);
    const GFX_ZLIST_PASS_TYPE pass = m_currentPass;
    const f32 threshold = static_cast<Platform*>(this)->getAlphaTestThreshold();
    const f32 saturation = param.m_defaultShaderValue;

    // 1. The vertex format's program.
    u8 vsEntry = NoShaderEntry;
    u8 psEntry = NoShaderEntry;
    u64 vsDefines = 0;
    u64 psDefines = 0;
    getVertexFormatDefaultShaderDefines(static_cast<i32>(vertexFormat()), vsEntry, vsDefines, psEntry, psDefines);

    // 2. Pixel block: screen size, alpha threshold and saturation, outline.
    std::memset(m_pixelBlock, 0, sizeof m_pixelBlock);
    writeScreenSizeRegister(m_pixelBlock[PReg_ScreenSize]);
    setRegister(m_pixelBlock[PReg_AlphaTestSaturation], 0.0f, threshold, saturation, 0.0f);
    u64 explicitPs = m_psDefines;
    const f32 outlineSize = param.m_effectColor.m_a;
    if (outlineSize > 0.0f)
    {
        setRegister(m_pixelBlock[PReg_Outline], param.m_effectColor.m_r, param.m_effectColor.m_g,
                    param.m_effectColor.m_b, outlineSize);
        setRegister(m_pixelBlock[PReg_OutlineParams], param.m_effectValue,
                    outlineSize * 0.5f * param.m_effectAlphaScale, 0.0f, 0.0f);
        explicitPs |= defineBit(ids, RenderPCT_OUTLINE);
        explicitPs &= ~defineBit(ids, RenderPCT_REFLECTION) | defineBit(ids, RenderPCT_SEPARATE_ALPHA);
    }

    // 3. Overlay materials.
    if (m_materialKind == 6)
    {
        vsEntry = ids.m_vertexEntries[RenderPCT_VS_OVERLAY_PCBT];
        vsDefines = 0;
    }

    // 4. The explicit selection joins or replaces the format's.
    if (m_vsEntry == NoShaderEntry)
    {
        vsDefines |= m_vsDefines;
    }
    else
    {
        vsEntry = m_vsEntry;
        vsDefines = m_vsDefines;
    }
    if (m_psEntry == NoShaderEntry)
    {
        psDefines |= explicitPs;
    }
    else
    {
        psEntry = m_psEntry;
        psDefines = explicitPs;
    }

    // 5. Alpha test (only with the depth pre-pass) and saturation.
    const u64 alphaTest = defineBit(ids, RenderPCT_ALPHA_TEST);
    psDefines = (threshold > 0.0f && m_zPrepassActive) ? (psDefines | alphaTest) : (psDefines & ~alphaTest);
    const u64 saturate = defineBit(ids, RenderPCT_SATURATION);
    psDefines = saturation > 0.0f ? (psDefines | saturate) : (psDefines & ~saturate);

    // 6. Reflection prepass and fluid materials.
    if (isReflectionDrawn() && m_materialKind == GFX_MATERIAL::MatType_7)
    {
        psDefines |= defineBit(ids, RenderPCT_REFLECTION);
        std::memcpy(m_pixelBlock[PReg_Reflection], m_reflectionParams, sizeof m_reflectionParams);
    }
    else if (m_materialKind == GFX_MATERIAL::MatType_Fluid)
    {
        if (m_fluidGlow)
            psDefines |= defineBit(ids, RenderPCT_FLUIDGLOW);
        if (m_fluidEmboss)
            psDefines |= defineBit(ids, RenderPCT_FLUIDEMBOSS);
    }

    // 7. Depth injection.
    adjustZInjectShaderVariant(dc, vsDefines, defineBit(ids, RenderPCT_ZINJECT));

    // 8. Extra textures.
    if (m_separateAlphaTexture)
    {
        psDefines |= defineBit(ids, RenderPCT_SEPARATE_ALPHA);
        vsDefines |= defineBit(ids, RenderPCT_TEXTURE) | defineBit(ids, RenderPCT_UV2);
    }
    if (m_colorMaskTexture)
    {
        for (u32 i = 0; i < 3; ++i)
            setRegister(m_pixelBlock[PReg_ColorMask + i], param.m_shaderColors[i]);
        psDefines |= defineBit(ids, RenderPCT_COLOR_MASK);
    }
    if (m_blendTexture)
        psDefines |= defineBit(ids, RenderPCT_BLEND_TEXTURE);

    // 9. Static fog, else the fog boxes touching the primitive, and the mask
    // pass's channel. The fog-box registers of an earlier draw are cleared
    // first: the program applies whatever boxes they hold.
    std::memset(m_vertexBlock[VReg_Fog0], 0, 6 * sizeof m_vertexBlock[0]);
    if (pass != GFX_ZLIST_PASS_ZPREPASS)
    {
        if (m_fogColorActive && m_useStaticFog)
        {
            psDefines |= defineBit(ids, RenderPCT_STATIC_FOG);
            setRegister(m_pixelBlock[PReg_StaticFog], m_fogColor);
        }
        else if (m_fogManager.isEnabled() && m_fogManager.getBoxCount() != 0 && !m_useStaticFog &&
                 pass != GFX_ZLIST_PASS_FRONT_LIGHT && pass != GFX_ZLIST_PASS_BACK_LIGHT)
        {
            m_fogManager.computeShaderFogConstant(m_fogVertexParams, m_fogPixelParams, m_fogIndices,
                                                  param.m_fogAlphaScale, m_currentDepth, m_currentAbsDepthDelta);
            // The first volume produced takes FOGBOX1's registers, a second
            // one FOGBOX2's.
            const u32 volumes = m_fogVertexParams.size() < 2 ? m_fogVertexParams.size() : 2;
            for (u32 i = 0; i < volumes; ++i)
            {
                std::memcpy(m_vertexBlock[i == 0 ? VReg_Fog0 : VReg_Fog1], m_fogVertexParams[i].m_registers,
                            sizeof(ShaderFogParamVS::m_registers));
                std::memcpy(m_pixelBlock[i == 0 ? PReg_Fog0 : PReg_Fog1], m_fogPixelParams[i].m_registers,
                            sizeof(ShaderFogParamPS::m_registers));
                const u64 bit = defineBit(ids, i == 0 ? RenderPCT_FOGBOX1 : RenderPCT_FOGBOX2);
                vsDefines |= bit;
                psDefines |= bit;
            }
        }
        applyMaskPassColorWrite(dc, param);
    }

    // 10. The pixel block.
    setPixelShaderConstantF(0, m_pixelBlock[0], PixelBlockRegisters);

    // 11. Vertex normals only serve 3D lighting.
    if ((psDefines & defineBit(ids, RenderPCT_LIGHT3D)) == 0)
        psDefines &= ~defineBit(ids, RenderPCT_VERTEX_NORMAL);

    // 12. Select.
    setShadersForDrawCall(m_shaderGroup, vsEntry, vsDefines, psEntry, psDefines);
}

template <class Platform>
void GFXAdapter_Common<Platform>::commitMaskedShaderVariant(DrawCallContext& dc)
{
    using namespace GFXAdapterCommonDetail;
    const ShaderGroupIds& ids = m_shaderIds.getGroup(ShaderGroup_MaskMaterials);
    const GFXPrimitiveParam& param = drawParam(dc);
    const f32 threshold = static_cast<Platform*>(this)->getAlphaTestThreshold();

    const u8 vsEntry = vertexFormat() == 0x8187 ? ids.m_vertexEntries[1] : ids.m_vertexEntries[0];
    const u8 psEntry =
        m_materialKind == GFX_MATERIAL::MatType_MaskedTexture ? ids.m_pixelEntries[0] : ids.m_pixelEntries[1];
    u64 vsDefines = 0;
    u64 psDefines = 0;

    std::memset(m_pixelBlock, 0, sizeof m_pixelBlock);
    writeScreenSizeRegister(m_pixelBlock[PReg_ScreenSize]);
    setRegister(m_pixelBlock[PReg_AlphaTestSaturation], 0.0f, threshold, 0.0f, 0.0f);
    setRegister(m_pixelBlock[PReg_StaticFog], m_fogColor);
    if (m_renderParamManager != nullptr)
        setRegister(m_pixelBlock[PReg_ColorMask], m_renderParamManager->getMask().m_maskColor);

    // The group has no depth-inject define: only the register is written.
    adjustZInjectShaderVariant(dc, vsDefines, 0);
    if (threshold > 0.0f && m_zPrepassActive)
        psDefines |= defineBit(ids, 0);

    setPixelShaderConstantF(0, m_pixelBlock[0], PixelBlockRegisters);
    setShadersForDrawCall(m_shaderGroup, vsEntry, vsDefines, psEntry, psDefines);
    applyMaskPassColorWrite(dc, param);
}

template <class Platform>
void GFXAdapter_Common<Platform>::adjustZInjectShaderVariant(DrawCallContext& dc, u64& defines, u64 defineBit)
{
    const GFX_ZLIST_PASS_TYPE pass = m_currentPass;
    if (pass == GFX_ZLIST_PASS_3D || pass == GFX_ZLIST_PASS_2D || pass == GFX_ZLIST_PASS_SCREENSHOT)
        return;
    if (!m_useDepthInjection && !drawParam(dc).m_depthInjection)
        return;
    const Matrix44& proj = m_worldViewProj.getProj();
    const f32 p22 = proj.m[2][2];
    const f32 p32 = proj.m[3][2];
    const f32 offset = m_depthInjectOffset;
    f32 d = 1.0f;
    if (offset == 0.0f || pass != GFX_ZLIST_PASS_ZPREPASS)
    {
        const f32 z = m_currentDepthDelta + offset;
        d = (p32 + p22 * z) / -z;
        // Below 0, and a primitive on the camera plane (not a number), give 0.
        if (!(d > 0.0f))
            d = 0.0f;
        if (d > MaxInjectedDepth)
            d = MaxInjectedDepth;
    }
    GFXAdapterCommonDetail::setRegister(m_vertexBlock[VReg_ZInject], d, d, d, 1.0f);
    defines |= defineBit;
}

// ---- Colours, matrices and screen size ---------------------------------------

template <class Platform>
void GFXAdapter_Common<Platform>::setGlobalColor(const Color& color)
{
    Color faded = color;
    // Within the camera's near-fade length past its near plane, geometry of
    // the 3D passes fades in linearly.
    const View* view = View::m_currentView;
    const Camera* camera = view != nullptr ? view->getCamera() : nullptr;
    const GFX_ZLIST_PASS_TYPE pass = m_currentPass;
    if (camera != nullptr && camera->getNearFade() > 0.0f &&
        (pass == GFX_ZLIST_PASS_ZPREPASS || pass == GFX_ZLIST_PASS_3D || pass == GFX_ZLIST_PASS_REGULAR))
    {
        const f32 length = camera->getNearFade();
        const f32 past = std::fmax(m_currentAbsDepthDelta - camera->getNear(), 0.0f);
        faded.m_a = color.m_a * camera->getNearFadeScale() * std::fmin(past, length);
    }
    m_globalColor = faded;
    // The base keeps the colour as given: callers that scale it and set it
    // again (the alpha-fade materials) must not fade it twice.
    m_currentGlobalColor = color;
    GFXAdapterCommonDetail::setRegister(m_vertexBlock[VReg_GlobalColor], faded);
    setVertexShaderConstantF(VReg_GlobalColor, m_vertexBlock[VReg_GlobalColor], 1);
}

template <class Platform>
void GFXAdapter_Common<Platform>::setFogColor(const Color& color)
{
    m_fogColor = color;
    m_fogColorActive = color.m_a != 0.0f;
}

template <class Platform>
void GFXAdapter_Common<Platform>::setDefaultGFXPrimitiveParam()
{
    m_currentPrimitiveParam = &m_defaultPrimitiveParam;
    setGlobalColor(m_defaultPrimitiveParam.m_colorFactor);
    setFogColor(m_defaultPrimitiveParam.m_colorFog);
    setUseStaticfog(true);
}

template <class Platform>
void GFXAdapter_Common<Platform>::setShaderBonesMatrices(vector<Matrix44>& bones)
{
    u32 kept = bones.size();
    if (kept > MaxSkinMatrices)
    {
        ZOR_LOG_WARNING("GFXAdapter: %u bone matrices, only the first %u are used", kept, MaxSkinMatrices);
        kept = MaxSkinMatrices;
    }
    m_skinMatrices.clear();
    for (u32 i = 0; i < kept; ++i)
        m_skinMatrices.push_back(bones[i]);
    // Meshes with more bones than a palette draw palette by palette; the
    // others index these registers directly.
    const u32 count = std::min(kept, m_skinningPaletteSize);
    for (u32 i = 0; i < count; ++i)
        GFXAdapterCommonDetail::writeMatrixColumns(bones[i], &m_vertexRegisters[BoneFirstRegister + 3 * i], 3);
    if (count != 0)
        m_vertexDirtyRange.add(BoneFirstRegister, BoneFirstRegister + 3 * count);
    m_stateDirty |= DirtyVertexConstants;
}

template <class Platform>
void GFXAdapter_Common<Platform>::setShaderBonePalette(const u32* palette, u32 count)
{
    count = std::min(count, m_skinningPaletteSize);
    for (u32 i = 0; i < count; ++i)
    {
        const u32 bone = palette[i];
        const Matrix44& m = bone < m_skinMatrices.size() ? m_skinMatrices[bone] : Matrix44::Identity();
        GFXAdapterCommonDetail::writeMatrixColumns(m, &m_vertexRegisters[BoneFirstRegister + 3 * i], 3);
    }
    // An empty list writes no register, so there is nothing new to upload.
    if (count != 0)
    {
        m_vertexDirtyRange.add(BoneFirstRegister, BoneFirstRegister + 3 * count);
        m_stateDirty |= DirtyVertexConstants;
    }
}

template <class Platform>
void GFXAdapter_Common<Platform>::setMatrixTransform(const Matrix44& m)
{
    m_worldViewProj.setWorld(m);
}

template <class Platform>
void GFXAdapter_Common<Platform>::updateShaderScreenDimension(u32 width, u32 height)
{
    const f32 w = static_cast<f32>(width);
    const f32 h = static_cast<f32>(height);
    GFXAdapterCommonDetail::setRegister(m_screenSize, w, h, GFXAdapterCommonDetail::reciprocal(w),
                                        GFXAdapterCommonDetail::reciprocal(h));
}

// ---- 2D set-up and projections ------------------------------------------------

template <class Platform>
void GFXAdapter_Common<Platform>::init2DRender()
{
    m_worldViewProj.push();
    setOrthoView(0.0f, m_viewport2D[2], 0.0f, m_viewport2D[3]);
}

template <class Platform>
void GFXAdapter_Common<Platform>::end2DRender()
{
    m_worldViewProj.pop();
}

template <class Platform>
void GFXAdapter_Common<Platform>::initGameUI2DRender()
{
    m_worldViewProj.push();
    if (m_restoreGameUI2DCamera)
    {
        restoreGameUI2DCamera();
        m_restoreGameUI2DCamera = false;
    }
    setOrthoView(m_gameUI2DCamera[0], m_gameUI2DCamera[1], m_gameUI2DCamera[2], m_gameUI2DCamera[3]);
}

template <class Platform>
void GFXAdapter_Common<Platform>::restoreGameUI2DCamera()
{
    m_gameUI2DCamera[0] = 0.0f;
    m_gameUI2DCamera[1] = m_viewport2D[2];
    m_gameUI2DCamera[2] = 0.0f;
    m_gameUI2DCamera[3] = m_viewport2D[3];
    m_gameUI2DView.setIdentity();
}

template <class Platform>
void GFXAdapter_Common<Platform>::setGameUI2DCamera(f32 left, f32 right, f32 top, f32 bottom)
{
    m_gameUI2DCamera[0] = left;
    m_gameUI2DCamera[1] = right;
    m_gameUI2DCamera[2] = top;
    m_gameUI2DCamera[3] = bottom;
    const f32 scale = (right - left) * GFXAdapterCommonDetail::reciprocal(m_viewport2D[2]);
    m_gameUI2DView.setIdentity();
    m_gameUI2DView.m[0][0] = scale;
    m_gameUI2DView.m[1][1] = scale;
    m_gameUI2DView.m[3][0] = left;
    m_gameUI2DView.m[3][1] = left * (0.0625f * 9.0f);
}

template <class Platform>
void GFXAdapter_Common<Platform>::compute3DTo2D(const Vec3d& in, Vec3d& out)
{
    GFX_Viewport viewport;
    getViewport(viewport);
    vec3dProject(&out, &in, &viewport, &m_worldViewProj.getViewProj());
}

template <class Platform>
void GFXAdapter_Common<Platform>::compute3DTo2DViewport(const Vec3d& in, Vec3d& out)
{
    GFX_Viewport viewport;
    getViewport(viewport);
    viewport.m_x = 0;
    viewport.m_y = 0;
    vec3dProject(&out, &in, &viewport, &m_worldViewProj.getViewProj());
}

template <class Platform>
void GFXAdapter_Common<Platform>::compute2DTo3D(const Vec3d& in, Vec3d& out)
{
    GFX_Viewport viewport;
    getViewport(viewport);
    vec3dUnProject(&out, &in, &viewport, &m_worldViewProj.getViewProjInv());
}

template <class Platform>
void GFXAdapter_Common<Platform>::coord2DTo3D(const Vec2d& screen, f32 depth, Vec2d& out, bool noTranslation)
{
    GFX_Viewport viewport;
    getViewport(viewport);
    const Vec3d in(screen.x, screen.y, depth);
    Vec3d world;
    vec3dUnProject(&world, &in, &viewport,
                   noTranslation ? &m_worldViewProj.getViewNoTProjInv() : &m_worldViewProj.getViewProjInv());
    out = Vec2d(world.x, world.y);
}

// ---- Fonts and core shader groups -------------------------------------------

template <class Platform>
void GFXAdapter_Common<Platform>::setShaderForFont(bool outline, bool gradient, GFX_Vector4& params, const Color& color)
{
    using namespace GFXAdapterCommonDetail;
    const ShaderGroupIds& font = m_shaderIds.getGroup(ShaderGroup_Font);
    u64 psDefines = outline ? defineBit(font, 0) : 0;
    if (gradient)
    {
        f32 regs[2][4];
        setRegister(regs[0], params.m_x, params.m_y, params.m_z, params.m_w);
        setRegister(regs[1], color);
        setPixelShaderConstantF(0, regs[0], 2);
        psDefines |= defineBit(font, 1);
    }
    if (!m_overDrawDisplay)
    {
        setShaderGroup(font.m_key);
        setVertexShaderEntry(font.m_vertexEntries[0], 0);
        setPixelShaderEntry(font.m_pixelEntries[0], psDefines);
    }
    else
    {
        const ShaderGroupIds& pct = m_shaderIds.getGroup(ShaderGroup_RenderPCT);
        setShaderGroup(m_defaultShaderGroup);
        setVertexShaderEntry(pct.m_vertexEntries[RenderPCT_VS_default], 0);
        setPixelShaderEntry(pct.m_pixelEntries[RenderPCT_PS_overDraw], 0);
    }
}

template <class Platform>
bool GFXAdapter_Common<Platform>::loadCoreShaders()
{
    bool all = true;
    // The core groups in ShaderIds' order, the default group first.
    for (const CoreShaderGroupNames& group : CoreShaderGroups)
        all = m_shaderManager.loadShaderGroup(String8(group.m_group)) && all;
    m_defaultShaderGroup = m_shaderManager.getShaderKey(CoreShaderGroups[ShaderGroup_RenderPCT].m_group);
    initShaderConstant();
    cleanShaderParameterDB();
    resetShaderSelection();
    return all;
}

template <class Platform>
void GFXAdapter_Common<Platform>::releaseCoreShaders()
{
    // MaskMaterials, Impostor, AfterFx, font, movie, renderPCT.
    for (u32 g = ShaderGroup_Count; g-- > 0;)
    {
        const u8 key = m_shaderManager.getShaderKey(CoreShaderGroups[g].m_group);
        if (key != GFXAdapter_shaderManager::InvalidKey)
            m_shaderManager.removeShaderGroup(m_shaderManager.getShaderGroup(key));
    }
    m_shaderManager.destroyAll();
}

template <class Platform>
void GFXAdapter_Common<Platform>::cleanShaderParameterDB()
{
    m_vertexShaderParameterDB.clear();
    m_pixelShaderParameterDB.clear();
}
} // namespace ZOR
