#include "adapters/GFXAdapter_OpenGLES2/GLRenderStates.h"

#include "adapters/GFXAdapter_OpenGLES2/GLFunctions.h"

namespace ZOR
{
namespace
{
struct BlendTriple
{
    u32 m_src;
    u32 m_dst;
    u32 m_equation;
};

// Indexed by blend mode; row 0 also serves every mode outside 1 to 22.
constexpr BlendTriple BlendModes[23] = {
    {GL_ONE, GL_ZERO, GL_FUNC_ADD},                      // 0
    {GL_ONE, GL_ZERO, GL_FUNC_ADD},                      // 1
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD}, // 2
    {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},       // 3
    {GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_FUNC_ADD}, // 4
    {GL_DST_ALPHA, GL_ONE, GL_FUNC_ADD},                 // 5
    {GL_ONE, GL_ONE, GL_FUNC_ADD},                       // 6
    {GL_SRC_ALPHA, GL_ONE, GL_FUNC_ADD},                 // 7
    {GL_ZERO, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_SUBTRACT}, // 8
    {GL_ZERO, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD},      // 9
    {GL_ZERO, GL_SRC_COLOR, GL_FUNC_ADD},                // 10
    {GL_ONE, GL_ZERO, GL_FUNC_ADD},                      // 11
    {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD},      // 12
    {GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_FUNC_ADD}, // 13
    {GL_ONE, GL_SRC_ALPHA, GL_FUNC_ADD},                 // 14
    {GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_FUNC_ADD}, // 15
    {GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_FUNC_ADD},      // 16
    {GL_DST_COLOR, GL_SRC_COLOR, GL_FUNC_ADD},           // 17
    {GL_DST_ALPHA, GL_ZERO, GL_FUNC_ADD},                // 18
    {GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_FUNC_ADD},      // 19
    {GL_ONE, GL_ZERO, GL_FUNC_ADD},                      // 20
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD},       // 21
    {GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_FUNC_ADD},       // 22
};

// A value that is no GL enumerant: the sent copies start with it.
constexpr u32 NotSent = 0xFFFFFFFFu;
} // namespace

BlendControl BlendControl::fromMode(u32 mode, u32 alphaMask)
{
    const BlendTriple& triple = BlendModes[mode < 23 ? mode : 0];
    BlendControl control;
    control.m_srcColor = triple.m_src;
    control.m_dstColor = triple.m_dst;
    control.m_colorEquation = triple.m_equation;
    control.m_alphaEquation = GL_FUNC_ADD;
    switch (alphaMask)
    {
    case 1:
        control.m_separateAlpha = true;
        control.m_srcAlpha = GL_ONE;
        control.m_dstAlpha = GL_ONE;
        break;
    case 2:
        control.m_separateAlpha = true;
        control.m_srcAlpha = GL_ZERO;
        control.m_dstAlpha = GL_ONE_MINUS_SRC_ALPHA;
        break;
    default:
        break;
    }
    return control;
}

bool BlendControl::operator==(const BlendControl& o) const
{
    return m_srcColor == o.m_srcColor && m_dstColor == o.m_dstColor && m_colorEquation == o.m_colorEquation &&
           m_separateAlpha == o.m_separateAlpha && m_srcAlpha == o.m_srcAlpha && m_dstAlpha == o.m_dstAlpha &&
           m_alphaEquation == o.m_alphaEquation;
}

DepthStencilControl::DepthStencilControl()
    : m_depthFunc(GL_ALWAYS), m_stencilFunc(GL_NEVER), m_stencilPassOp(GL_KEEP), m_stencilDepthFailOp(GL_KEEP),
      m_stencilFailOp(GL_KEEP)
{
}

bool DepthStencilControl::operator==(const DepthStencilControl& o) const
{
    return m_depthTest == o.m_depthTest && m_depthWrite == o.m_depthWrite && m_depthFunc == o.m_depthFunc &&
           m_stencilTest == o.m_stencilTest && m_stencilFunc == o.m_stencilFunc &&
           m_stencilPassOp == o.m_stencilPassOp && m_stencilDepthFailOp == o.m_stencilDepthFailOp &&
           m_stencilFailOp == o.m_stencilFailOp && m_stencilRef == o.m_stencilRef &&
           m_stencilReadMask == o.m_stencilReadMask && m_stencilWriteMask == o.m_stencilWriteMask;
}

RasterizeControl::RasterizeControl() : m_frontFace(GL_CW) {}

void RasterizeControl::sendRasterizeControl()
{
    if (!m_dirty)
        return;
    gGL.glFrontFace(m_frontFace);
    if (m_cullFace != 0)
    {
        gGL.glEnable(GL_CULL_FACE);
        gGL.glCullFace(m_cullFace);
    }
    else
    {
        gGL.glDisable(GL_CULL_FACE);
    }
    m_dirty = false;
}

RenderStates::RenderStates()
{
    m_blend.m_srcColor = NotSent;
    m_depthStencil.m_depthFunc = NotSent;
}

void RenderStates::SetBlendControl(const BlendControl& control, bool force)
{
    if (!force && control == m_blend)
        return;
    m_blend = control;
    // A change sends the whole control: blending on, the equation and the
    // factors. The alpha equation is always add: it is compared but never sent.
    gGL.glEnable(GL_BLEND);
    gGL.glBlendEquation(control.m_colorEquation);
    if (control.m_separateAlpha)
        gGL.glBlendFuncSeparate(control.m_srcColor, control.m_dstColor, control.m_srcAlpha, control.m_dstAlpha);
    else
        gGL.glBlendFunc(control.m_srcColor, control.m_dstColor);
}

void RenderStates::SetDepthStencilControl(const DepthStencilControl& control, bool force)
{
    if (!force && control == m_depthStencil)
        return;
    m_depthStencil = control;
    gGL.glDepthMask(control.m_depthWrite ? GL_TRUE : GL_FALSE);
    if (control.m_depthTest)
        gGL.glEnable(GL_DEPTH_TEST);
    else
        gGL.glDisable(GL_DEPTH_TEST);
    gGL.glDepthFunc(control.m_depthFunc);
    if (control.m_stencilTest)
    {
        gGL.glEnable(GL_STENCIL_TEST);
        gGL.glStencilFunc(control.m_stencilFunc, control.m_stencilRef, control.m_stencilReadMask);
        gGL.glStencilOp(control.m_stencilFailOp, control.m_stencilDepthFailOp, control.m_stencilPassOp);
        gGL.glStencilMask(control.m_stencilWriteMask);
    }
    else
    {
        gGL.glDisable(GL_STENCIL_TEST);
    }
}

namespace GLStateMapping
{
u32 stencilOperation(u32 op)
{
    switch (op)
    {
    case 2:
        return GL_ZERO;
    case 3:
        return GL_REPLACE;
    case 4:
        return GL_INCR;
    case 5:
        return GL_DECR;
    case 6:
        return GL_INVERT;
    case 7:
        return GL_INCR_WRAP;
    case 8:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

u32 compareFunction(u32 func)
{
    return func >= GL_NEVER && func <= GL_GEQUAL ? func : GL_ALWAYS;
}

u32 cullFace(u32 mode)
{
    if (mode == 0)
        return 0;
    return mode == 1 ? GL_BACK : GL_FRONT;
}
} // namespace GLStateMapping
} // namespace ZOR
