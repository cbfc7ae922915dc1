#include "engine/display/RenderPass.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/GFX_ZlistManager.h"

namespace ZOR
{
RenderPassContext::RenderPassContext(GFX_Zlist<GFXPrimitive>* list)
{
    setList(list);
}

void RenderPassContext::setList(GFX_Zlist<GFXPrimitive>* list)
{
    m_list = list;
    m_endIndex = list != nullptr ? list->getCount() : 0;
}

void RenderPassAlgo::begin(RenderPassContext& ctx, bool flag)
{
    m_adapter->setRenderTargetForPass(ctx.m_pass, flag);
    if (ctx.m_clearColorFlag != 0 || ctx.m_clearDepthStencil)
    {
        u32 mask = ctx.m_clearColorFlag;
        if (ctx.m_clearDepthStencil)
            mask |= GFXAdapter::GFX_CLEAR_ZBUFFER | GFXAdapter::GFX_CLEAR_STENCIL;
        m_adapter->clear(mask, ctx.m_clearColor[0], ctx.m_clearColor[1], ctx.m_clearColor[2], ctx.m_clearColor[3]);
    }
    ctx.m_state = m_state;
    m_adapter->SetDrawCallState(ctx.m_state, DrawCallStateCache::Group_All, true);
}

void RenderPassAlgo::end(RenderPassContext& ctx, bool flag)
{
    if (flag)
        m_adapter->resolveRenderTargetForPass(ctx.m_pass);
}

void RenderPassAlgo::unpause(RenderPassContext& ctx, bool flag)
{
    m_adapter->setRenderTargetForPass(ctx.m_pass, flag);
}

void RenderPassAlgo::pause(RenderPassContext& ctx, bool flag)
{
    if (flag)
        m_adapter->resolveRenderTargetForPass(ctx.m_pass);
}

void ZPrepassRenderPassAlgo::prepareDrawCallState()
{
    m_state.reset();
    m_state.setColorWriteBits(0);
    m_state.m_alphaTestEnable = true;
    m_state.m_alphaRef = 255;
    m_state.m_depthTestEnable = true;
    m_state.m_depthWriteEnable = true;
    m_state.m_depthFunc = GFX_CMP_LESS;
    m_state.m_depthOffset = 0.0001f;
    m_state.m_setGroups =
        DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_AlphaTest | DrawCallStateCache::Group_Depth;
}

namespace
{
// The colour pass of the regular and 3D passes: red, green and blue written,
// no alpha test, depth tested less-or-equal.
void prepareColorPass(DrawCallStateCache& state, bool depthWrite)
{
    state.reset();
    state.setColorWriteBits(DrawCallStateCache::ColorWrite_RGB);
    state.m_alphaTestEnable = false;
    state.m_alphaRef = 1;
    state.m_depthTestEnable = true;
    state.m_depthWriteEnable = depthWrite;
    state.m_depthFunc = GFX_CMP_LESSEQUAL;
    state.m_depthOffset = 0.0f;
    state.m_setGroups =
        DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_AlphaTest | DrawCallStateCache::Group_Depth;
}

// Passes into buffers of their own: no depth test, no depth writes.
void prepareNoDepthPass(DrawCallStateCache& state)
{
    state.reset();
    state.m_depthTestEnable = false;
    state.m_depthWriteEnable = false;
    state.m_setGroups = DrawCallStateCache::Group_Depth;
}

// The stencil value of the reflective areas.
constexpr u8 ReflectionStencil = 0x40;
} // namespace

void RegularRenderPassAlgo::prepareDrawCallState()
{
    prepareColorPass(m_state, false);
}

void RegularRenderPassAlgo::unpause(RenderPassContext& ctx, bool flag)
{
    RenderPassAlgo::unpause(ctx, flag);
    m_adapter->SetDrawCallState(ctx.m_state, DrawCallStateCache::Group_All, true);
}

void ThreeDRenderPassAlgo::prepareDrawCallState()
{
    prepareColorPass(m_state, true);
}

void LightingRenderPassAlgo::prepareDrawCallState()
{
    prepareNoDepthPass(m_state);
}

void RefractionRenderPassAlgo::prepareDrawCallState()
{
    prepareNoDepthPass(m_state);
}

void FluidRenderPassAlgo::prepareDrawCallState()
{
    prepareNoDepthPass(m_state);
}

void MaskRenderPassAlgo::prepareDrawCallState()
{
    prepareNoDepthPass(m_state);
}

void ReflectionPrepassRenderPassAlgo::prepareDrawCallState()
{
    m_state.reset();
    m_state.setColorWriteBits(0);
    m_state.m_alphaTestEnable = true;
    m_state.m_alphaRef = 255;
    m_state.m_depthTestEnable = false;
    m_state.m_depthWriteEnable = false;
    m_state.m_stencilEnable = true;
    m_state.m_stencilFunc = GFX_CMP_ALWAYS;
    m_state.m_stencilPassOp = GFX_STENCIL_REPLACE;
    m_state.m_stencilDepthFailOp = GFX_STENCIL_KEEP;
    m_state.m_stencilFailOp = GFX_STENCIL_KEEP;
    m_state.m_stencilRef = ReflectionStencil;
    m_state.m_stencilReadMask = ReflectionStencil;
    m_state.m_stencilWriteMask = ReflectionStencil;
    m_state.m_setGroups = DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_AlphaTest |
                          DrawCallStateCache::Group_Depth | DrawCallStateCache::Group_Stencil;
}

void ReflectionRenderPassAlgo::prepareDrawCallState()
{
    m_state.reset();
    m_state.m_depthTestEnable = false;
    m_state.m_depthWriteEnable = false;
    m_state.m_stencilEnable = true;
    m_state.m_stencilFunc = GFX_CMP_EQUAL;
    m_state.m_stencilPassOp = GFX_STENCIL_KEEP;
    m_state.m_stencilDepthFailOp = GFX_STENCIL_KEEP;
    m_state.m_stencilFailOp = GFX_STENCIL_KEEP;
    m_state.m_stencilRef = ReflectionStencil;
    m_state.m_stencilReadMask = ReflectionStencil;
    m_state.m_stencilWriteMask = ReflectionStencil;
    m_state.m_setGroups = DrawCallStateCache::Group_Depth | DrawCallStateCache::Group_Stencil;
}

void ReflectionRenderPassAlgo::unpause(RenderPassContext& ctx, bool flag)
{
    RenderPassAlgo::unpause(ctx, flag);
    m_adapter->SetDrawCallState(ctx.m_state, DrawCallStateCache::Group_All, true);
}

void FluidRenderPassAlgo::begin(RenderPassContext& ctx, bool flag)
{
    // Alpha written first so that the clear of begin reaches it.
    const u8 previous = ctx.m_state.m_colorWriteMask;
    ctx.m_state.m_colorWriteMask |= DrawCallStateCache::ColorWrite_Alpha;
    ctx.m_state.m_setGroups |= DrawCallStateCache::Group_ColorWrite;
    m_adapter->SetDrawCallState(ctx.m_state, DrawCallStateCache::Group_All, true);
    RenderPassAlgo::begin(ctx, flag);
    // The alpha write of the state the context held before the pass.
    if ((previous & DrawCallStateCache::ColorWrite_Alpha) != 0)
        ctx.m_state.m_colorWriteMask |= DrawCallStateCache::ColorWrite_Alpha;
    else
        ctx.m_state.m_colorWriteMask &= static_cast<u8>(~DrawCallStateCache::ColorWrite_Alpha);
    ctx.m_state.m_depthTestEnable = false;
    ctx.m_state.m_depthWriteEnable = false;
    ctx.m_state.m_setGroups |= DrawCallStateCache::Group_ColorWrite | DrawCallStateCache::Group_Depth;
    m_adapter->SetDrawCallState(ctx.m_state, DrawCallStateCache::Group_All, true);
    m_adapter->setFluidEffect(false);
}

void FluidRenderPassAlgo::end(RenderPassContext& ctx, bool flag)
{
    RenderPassAlgo::end(ctx, flag);
    m_adapter->init2DRender();
    m_adapter->blurFluidRenderBuffer(ctx);
    m_adapter->end2DRender();
}

void MaskRenderPassAlgo::begin(RenderPassContext& ctx, bool)
{
    ctx.m_passFilter = passBit(GFX_ZLIST_PASS_MASK) | passBit(GFX_ZLIST_PASS_REGULAR);
    RenderContext target(m_adapter->getMaskBuffer());
    m_adapter->setRenderContext(target);
    m_adapter->setCurrentPass(ctx.m_pass);
    m_adapter->clear(GFXAdapter::GFX_CLEAR_COLOR, 1.0f, 1.0f, 1.0f, 1.0f);
    ctx.m_state = m_state;
    m_adapter->SetDrawCallState(ctx.m_state, DrawCallStateCache::Group_All, true);
}

void MaskRenderPassAlgo::end(RenderPassContext&, bool)
{
    m_adapter->resolve(m_adapter->getMaskBuffer());
}

RenderPassTable::RenderPassTable(GFXAdapter* adapter)
    : m_zPrepass(adapter), m_threeD(adapter), m_regular(adapter), m_lighting(adapter), m_plain(adapter),
      m_refraction(adapter), m_reflectionPrepass(adapter), m_reflection(adapter), m_fluid(adapter), m_mask(adapter)
{
    m_table[GFX_ZLIST_PASS_ZPREPASS] = &m_zPrepass;
    m_table[GFX_ZLIST_PASS_3D] = &m_threeD;
    m_table[GFX_ZLIST_PASS_REGULAR] = &m_regular;
    m_table[GFX_ZLIST_PASS_FRONT_LIGHT] = &m_lighting;
    m_table[GFX_ZLIST_PASS_BACK_LIGHT] = &m_lighting;
    m_table[GFX_ZLIST_PASS_2D] = &m_plain;
    m_table[GFX_ZLIST_PASS_REFRACTION] = &m_refraction;
    m_table[GFX_ZLIST_PASS_REFLECTION_PREPASS] = &m_reflectionPrepass;
    m_table[GFX_ZLIST_PASS_REFLECTION] = &m_reflection;
    m_table[GFX_ZLIST_PASS_FLUID] = &m_fluid;
    m_table[GFX_ZLIST_PASS_SCREENSHOT] = &m_plain;
    m_table[GFX_ZLIST_PASS_MASK] = &m_mask;
    for (RenderPassAlgo* algo : m_table)
        algo->prepareDrawCallState();
}
} // namespace ZOR
