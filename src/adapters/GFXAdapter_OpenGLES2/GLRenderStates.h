#pragma once

#include "core/types.h"

// The render state of the OpenGL ES 2 adapter as requested and as last sent
// to GL, and the one-place mappings from the engine's state enumerations to
// GL values. Sending compares a request with the sent copy and calls GL only
// when they differ (or when the caller forces it, after direct GL calls).

namespace ZOR
{
struct BlendControl
{
    u32 m_srcColor = 0;
    u32 m_dstColor = 0;
    u32 m_colorEquation = 0;
    bool m_separateAlpha = false;
    u32 m_srcAlpha = 0;
    u32 m_dstAlpha = 0;
    u32 m_alphaEquation = 0;

    // Factors and equation of blend mode 'mode' (0 and values above 22 blend
    // as one, zero, add), with the alpha rule of alpha mask 'alphaMask' (1:
    // one, one; 2: zero, one minus source alpha; anything else: alpha blends
    // like colour).
    static BlendControl fromMode(u32 mode, u32 alphaMask);

    bool operator==(const BlendControl& other) const;
    bool operator!=(const BlendControl& other) const { return !(*this == other); }
};

struct DepthStencilControl
{
    bool m_depthTest = false;
    bool m_depthWrite = false;
    u32 m_depthFunc;
    bool m_stencilTest = false;
    u32 m_stencilFunc;
    u32 m_stencilPassOp;
    u32 m_stencilDepthFailOp;
    u32 m_stencilFailOp;
    u8 m_stencilRef = 0;
    u8 m_stencilReadMask = 0;
    u8 m_stencilWriteMask = 0;

    // Depth and stencil off, depth function always, stencil function never,
    // the three operations keep.
    DepthStencilControl();

    bool operator==(const DepthStencilControl& other) const;
    bool operator!=(const DepthStencilControl& other) const { return !(*this == other); }
};

struct RasterizeControl
{
    u32 m_frontFace;
    // 0: culling off, else the GL face culled.
    u32 m_cullFace = 0;
    bool m_dirty = true;

    RasterizeControl();
    // When dirty: front face, then culling on with its face or off.
    void sendRasterizeControl();
};

// The blend and depth-stencil state as last sent to GL. The sent copies start
// with values no request can carry, so the first request of each family
// always reaches GL.
class RenderStates
{
public:
    RenderStates();

    void SetBlendControl(const BlendControl& control, bool force);
    void SetDepthStencilControl(const DepthStencilControl& control, bool force);

    const BlendControl& getBlendControl() const { return m_blend; }
    const DepthStencilControl& getDepthStencilControl() const { return m_depthStencil; }

private:
    BlendControl m_blend;
    DepthStencilControl m_depthStencil;
};

// Engine enumerations to GL values.
namespace GLStateMapping
{
// 2..8 to zero, replace, incr, decr, invert, incr-wrap, decr-wrap; else keep.
u32 stencilOperation(u32 op);
// A depth or stencil comparison outside never..greater-equal (0x200..0x206)
// becomes always.
u32 compareFunction(u32 func);
// 0: no culling (0); 1: back; anything else: front.
u32 cullFace(u32 mode);
} // namespace GLStateMapping
} // namespace ZOR
