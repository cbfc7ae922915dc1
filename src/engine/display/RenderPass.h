#pragma once

#include "core/types.h"
#include "engine/AdaptersInterfaces/GFXAdapter_Types.h"

// Render passes (the pass types are in GFXAdapter_Types.h): the pass bits,
// the render-state record a pass or a draw call carries, the context of one
// walk over one z-list and the algorithm objects that open and close each
// pass. The graphics adapter owns one object per algorithm and a table of
// them indexed by pass type; a pass copies its algorithm's prepared state
// into its context, so nothing is allocated while passes run.

namespace ZOR
{
class GFXAdapter;
class GFXPrimitive;
template <typename T>
class GFX_Zlist;

// The bit of a pass in a primitive's pass-filter flags.
constexpr u32 passBit(GFX_ZLIST_PASS_TYPE pass)
{
    return 1u << static_cast<u32>(pass);
}

// The render state of a pass or of a draw call, copied by value. The set
// groups say which state groups the record specifies; the restore groups say
// which groups were changed and must be restored from it.
struct DrawCallStateCache
{
    enum Group : u32
    {
        Group_ColorWrite = 0x01,
        Group_Blend = 0x02,
        Group_BlendAlpha = 0x04,
        Group_AlphaTest = 0x08,
        Group_Depth = 0x10,
        Group_Stencil = 0x20,
        Group_Cull = 0x40,
        Group_All = 0xFFFFFFFFu,
    };

    enum ColorWrite : u8
    {
        ColorWrite_Red = 0x1,
        ColorWrite_Green = 0x2,
        ColorWrite_Blue = 0x4,
        ColorWrite_Alpha = 0x8,
        ColorWrite_RGB = 0x7,
        ColorWrite_RGBA = 0xF,
    };

    // Both group words to 0; the fields stay.
    void reset()
    {
        m_setGroups = 0;
        m_restoreGroups = 0;
    }
    // Groups changed by this record that a later record does not set again.
    u32 neededStateRestore() const { return m_restoreGroups & ~m_setGroups; }
    // The low four bits of the colour write mask become 'rgba'; the upper
    // four stay as they are.
    void setColorWriteBits(u8 rgba) { m_colorWriteMask = static_cast<u8>((m_colorWriteMask & 0xF0u) | (rgba & 0x0Fu)); }

    u8 m_colorWriteMask = ColorWrite_RGB;
    GFX_BLENDMODE m_blendMode = GFX_BLEND_ALPHA;
    GFX_ALPHAMASK m_alphaMaskMode = GFX_ALPHAMASK_NONE;
    bool m_alphaTestEnable = false;
    u8 m_alphaRef = 1;
    bool m_depthTestEnable = true;
    bool m_depthWriteEnable = false;
    GFX_CMPFUNC m_depthFunc = GFX_CMP_LESSEQUAL;
    // Carried with the state; no state group applies it.
    f32 m_depthOffset = 0.0f;
    bool m_stencilEnable = false;
    GFX_CMPFUNC m_stencilFunc = GFX_CMP_NEVER;
    GFX_STENCILFUNC m_stencilPassOp = GFX_STENCIL_KEEP;
    GFX_STENCILFUNC m_stencilDepthFailOp = GFX_STENCIL_KEEP;
    GFX_STENCILFUNC m_stencilFailOp = GFX_STENCIL_KEEP;
    u8 m_stencilRef = 0;
    u8 m_stencilReadMask = 0;
    u8 m_stencilWriteMask = 0;
    GFX_CULLMODE m_cullMode = GFX_CULL_NONE;
    u32 m_setGroups = 0;
    u32 m_restoreGroups = 0;
};

// One walk over one list, built on the caller's stack and copied by value.
class RenderPassContext
{
public:
    RenderPassContext() = default;
    // A context on 'list' whose end index is the list's entry count now.
    explicit RenderPassContext(GFX_Zlist<GFXPrimitive>* list);

    // Points the context at another list; the end index follows its count.
    void setList(GFX_Zlist<GFXPrimitive>* list);

    static constexpr f32 DefaultMinDepth = -10000.0f;

    // Width and height in pixels of the view, then two values 0.
    f32 m_viewport[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    f32 m_clearColor[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    GFX_Zlist<GFXPrimitive>* m_list = nullptr;
    GFX_ZLIST_PASS_TYPE m_pass = GFX_ZLIST_PASS_REGULAR;
    u32 m_passFilter = 0x4u;
    u32 m_firstIndex = 0;
    // The entry being drawn (primitives may read it).
    u32 m_currentIndex = 0;
    u32 m_endIndex = 0;
    // Bit 0 asks begin to clear the colour buffer.
    u8 m_clearColorFlag = 0;
    bool m_clearDepthStencil = false;
    bool m_lastToFirst = false;
    // end and pause resolve the pass's render target.
    bool m_resolve = false;
    // Entries are drawn only when their depth is greater.
    f32 m_minDepth = DefaultMinDepth;
    DrawCallStateCache m_state;
};

// Base of the pass algorithms: the pass's default state and the operations
// that open, close, suspend and resume a pass on the adapter.
class RenderPassAlgo
{
public:
    explicit RenderPassAlgo(GFXAdapter* adapter) : m_adapter(adapter) {}
    virtual ~RenderPassAlgo() = default;

    RenderPassAlgo(const RenderPassAlgo&) = delete;
    RenderPassAlgo& operator=(const RenderPassAlgo&) = delete;

    // Fills the pass's state; the base leaves the defaults.
    virtual void prepareDrawCallState() {}
    // Binds the pass's target, clears as the context asks and applies the
    // pass's state (copied into the context) with force.
    virtual void begin(RenderPassContext& ctx, bool flag);
    // Resolves the pass's target when flag is true.
    virtual void end(RenderPassContext& ctx, bool flag);
    // Binds the pass's target again.
    virtual void unpause(RenderPassContext& ctx, bool flag);
    // Resolves the pass's target when flag is true.
    virtual void pause(RenderPassContext& ctx, bool flag);

    const DrawCallStateCache& getDrawCallState() const { return m_state; }

protected:
    GFXAdapter* m_adapter;
    DrawCallStateCache m_state;
};

// Depth pre-pass: depth only, alpha-tested, drawn near to far.
class ZPrepassRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
};

// Regular pass over the main list (and every sub-view).
class RegularRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
    // Binds the target again and reapplies the context's state.
    void unpause(RenderPassContext& ctx, bool flag) override;
};

// 3D pass: as the regular pass, with depth writes.
class ThreeDRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
};

// Front- and back-light buffer passes.
class LightingRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
};

// Writes the reflective areas into the stencil (value 0x40).
class ReflectionPrepassRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
};

// Draws the mirrored scene where the stencil holds 0x40.
class ReflectionRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
    void unpause(RenderPassContext& ctx, bool flag) override;
};

class RefractionRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
};

// Fluid pass into the fluid buffer; its end blurs that buffer.
class FluidRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
    void begin(RenderPassContext& ctx, bool flag) override;
    void end(RenderPassContext& ctx, bool flag) override;
};

// Mask pass into the adapter's mask buffer (cleared to opaque white).
class MaskRenderPassAlgo : public RenderPassAlgo
{
public:
    using RenderPassAlgo::RenderPassAlgo;
    void prepareDrawCallState() override;
    void begin(RenderPassContext& ctx, bool flag) override;
    void end(RenderPassContext& ctx, bool flag) override;
};

// The adapter's ten algorithm objects and its pass table, indexed by pass
// type: 3 and 4 share the lighting object, 5 and 10 the plain base object.
// Construction fills the table and prepares each entry's state in index
// order (the lighting object twice).
class RenderPassTable
{
public:
    explicit RenderPassTable(GFXAdapter* adapter);

    RenderPassTable(const RenderPassTable&) = delete;
    RenderPassTable& operator=(const RenderPassTable&) = delete;

    // The algorithm of a pass type; null outside 0..11.
    RenderPassAlgo* get(GFX_ZLIST_PASS_TYPE pass) const
    {
        return static_cast<u32>(pass) < GFX_ZLIST_PASS_COUNT ? m_table[pass] : nullptr;
    }

private:
    ZPrepassRenderPassAlgo m_zPrepass;
    ThreeDRenderPassAlgo m_threeD;
    RegularRenderPassAlgo m_regular;
    LightingRenderPassAlgo m_lighting;
    RenderPassAlgo m_plain;
    RefractionRenderPassAlgo m_refraction;
    ReflectionPrepassRenderPassAlgo m_reflectionPrepass;
    ReflectionRenderPassAlgo m_reflection;
    FluidRenderPassAlgo m_fluid;
    MaskRenderPassAlgo m_mask;
    RenderPassAlgo* m_table[GFX_ZLIST_PASS_COUNT];
};
} // namespace ZOR
