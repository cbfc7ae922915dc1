#pragma once

#include "core/types.h"
#include "engine/display/GFXPrimitiveParam.h"

// Anything the z-lists can queue and the graphics adapter draws later inside
// a render pass. A primitive carries its type, the set of passes it takes
// part in (bit n for pass n) and its own copy of the drawing parameters.

namespace ZOR
{
class GFXAdapter;
class RenderPassContext;

class GFXPrimitive
{
public:
    enum Type : u32
    {
        Type_Default = 0,
        Type_MaskResolve = 1,
    };

    // Passes 0 to 5, 8 and 10.
    static constexpr u32 DefaultPassFilterFlags = 0x53Fu;
    static constexpr u32 PassFlag_ZPrepass = 0x1u;
    static constexpr u32 PassFlag_Regular = 0x4u;
    static constexpr u32 PassFlag_Mask = 0x800u;

    // Draws the primitive in the given pass; the three depth values are handed
    // on unchanged to the adapter.
    virtual void directDraw(const RenderPassContext& pass, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                            f32 absDepthDelta) = 0;
    // Called for the entries of a view's prerender list before it is drawn.
    virtual void prerendering(GFXAdapter* adapter, f32 dt, u32 zlistIndex)
    {
        (void)adapter;
        (void)dt;
        (void)zlistIndex;
    }

    Type getType() const { return m_type; }
    u32 getPassFilterFlag() const { return m_passFilterFlag; }
    void setPassFilterFlag(u32 flags) { m_passFilterFlag = flags; }
    const GFXPrimitiveParam& getCommonParam() const { return m_param; }
    GFXPrimitiveParam& getCommonParam() { return m_param; }
    void setCommonParam(const GFXPrimitiveParam& param) { m_param = param; }

protected:
    explicit GFXPrimitive(Type type = Type_Default) : m_type(type) {}
    // Primitives are deleted through their own class, never through the base.
    ~GFXPrimitive() = default;
    GFXPrimitive(const GFXPrimitive&) = default;
    GFXPrimitive& operator=(const GFXPrimitive&) = default;

private:
    Type m_type;
    u32 m_passFilterFlag = DefaultPassFilterFlags;
    GFXPrimitiveParam m_param;
};
} // namespace ZOR
