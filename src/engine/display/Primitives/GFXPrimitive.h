#pragma once

#include "core/types.h"
#include "engine/display/GFXPrimitiveParam.h"

// Anything the z-lists can queue and the graphics adapter draws later inside
// a render pass. A primitive carries its type, the set of passes it takes
// part in (bit n for pass n) and its own copy of the drawing parameters.

namespace ZOR
{
class GFX_MATERIAL;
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

    // Bits a material's shader template and type add (see addPassFilterFlag).
    static constexpr u32 PassFlags_Standard = 0x526u;
    static constexpr u32 PassFlag_FrontLight = 0x8u;
    static constexpr u32 PassFlag_BackLight = 0x10u;
    static constexpr u32 PassFlag_Refraction = 0x40u;
    static constexpr u32 PassFlag_Reflection = 0x100u;
    static constexpr u32 PassFlag_Fluid = 0x200u;
    // A slot-0 texture more opaque than this makes the geometry an occluder.
    static constexpr f32 OccluderOpaqueRatio = 0.2f;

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

    // The depth pre-pass bit by occlusion: 1 sets it, 2 clears it, 3 leaves
    // it alone as the only bit, 0 changes nothing.
    void adjustZPassFilterFlag(GFXOccludeInfo info);
    // ORs in the passes the material asks for: its template's standard
    // passes (with the depth pre-pass by occlusion), reflection and light
    // passes, then its type's passes (types 8 and 10 replace the flags).
    void addPassFilterFlag(const GFX_MATERIAL& material, GFXOccludeInfo info);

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
