#pragma once

#include "core/types.h"

// Small value types of the graphics adapter's interface: the render pass
// types, the device-state enumerations, the render context a platform binds
// and the pixel rectangle. Kept apart from GFXAdapter.h so that headers which
// only name these types stay light.

namespace ZOR
{
class RenderTarget;

// Render pass types; the pass bit of pass n is 1 << n.
enum GFX_ZLIST_PASS_TYPE : u32
{
    GFX_ZLIST_PASS_ZPREPASS = 0,
    GFX_ZLIST_PASS_3D = 1,
    GFX_ZLIST_PASS_REGULAR = 2,
    GFX_ZLIST_PASS_FRONT_LIGHT = 3,
    GFX_ZLIST_PASS_BACK_LIGHT = 4,
    GFX_ZLIST_PASS_2D = 5,
    GFX_ZLIST_PASS_REFRACTION = 6,
    GFX_ZLIST_PASS_REFLECTION_PREPASS = 7,
    GFX_ZLIST_PASS_REFLECTION = 8,
    GFX_ZLIST_PASS_FLUID = 9,
    GFX_ZLIST_PASS_SCREENSHOT = 10,
    GFX_ZLIST_PASS_MASK = 11,
    GFX_ZLIST_PASS_COUNT = 12,
};

// Blend modes 1 to 22 select a (source, destination, equation) triple in the
// platform adapter; 0 and values above 22 mean one, zero, add.
enum GFX_BLENDMODE : u32
{
    GFX_BLEND_UNKNOWN = 0,
    GFX_BLEND_COPY = 1,
    GFX_BLEND_ALPHA = 2,
    GFX_BLEND_COUNT = 23,
};

// 1 and 2 blend the alpha channel separately.
enum GFX_ALPHAMASK : u32
{
    GFX_ALPHAMASK_NONE = 0,
    GFX_ALPHAMASK_ADDALPHA = 1,
    GFX_ALPHAMASK_SUBALPHA = 2,
};

// Compare functions (any other value is treated as always).
enum GFX_CMPFUNC : u32
{
    GFX_CMP_NEVER = 0x200,
    GFX_CMP_LESS = 0x201,
    GFX_CMP_EQUAL = 0x202,
    GFX_CMP_LESSEQUAL = 0x203,
    GFX_CMP_GREATER = 0x204,
    GFX_CMP_NOTEQUAL = 0x205,
    GFX_CMP_GREATEREQUAL = 0x206,
    GFX_CMP_ALWAYS = 0x207,
};

// Stencil operations (any other value is treated as keep).
enum GFX_STENCILFUNC : u32
{
    GFX_STENCIL_KEEP = 1,
    GFX_STENCIL_ZERO = 2,
    GFX_STENCIL_REPLACE = 3,
    GFX_STENCIL_INCR = 4,
    GFX_STENCIL_DECR = 5,
    GFX_STENCIL_INVERT = 6,
    GFX_STENCIL_INCR_WRAP = 7,
    GFX_STENCIL_DECR_WRAP = 8,
};

// 0 none, 1 back faces, any other value front faces.
enum GFX_CULLMODE : u32
{
    GFX_CULL_NONE = 0,
    GFX_CULL_BACK = 1,
    GFX_CULL_FRONT = 2,
};

enum GFX_FILLMODE : u32
{
    GFX_FILL_SOLID = 0,
    GFX_FILL_WIREFRAME = 1,
    GFX_FILL_POINT = 2,
};

// Primitive kinds of DrawPrimitive and DrawVertexBuffer (VertexFormat.h).
enum PRIMITIVETYPE : u32;

// GPU event markers of the drawing of a view (debugging tools only); each
// bracket's label is given beside it.
enum GPU_MARKER : u32
{
    GPU_MARKER_2DPrimitives = 0,   // "2D Primitives"
    GPU_MARKER_ZPrePass = 2,       // "ZPrePass"
    GPU_MARKER_ReflectionPass = 4, // "Reflection Pass"
    GPU_MARKER_FluidPass = 5,      // "Fluid Pass"
};

enum GFX_TEXADRESSMODE : u32
{
    GFXTADDRESS_WRAP = 0,
    GFXTADDRESS_MIRROR = 1,
    GFXTADDRESS_CLAMP = 2,
    GFXTADDRESS_BORDER = 3,
};

enum GFX_SAMPLERSTATETYPE : u32
{
    GFXSAMP_ADDRESSU = 0,
    GFXSAMP_ADDRESSV = 1,
    GFXSAMP_MAGFILTER = 2,
    GFXSAMP_MINFILTER = 3,
    GFXSAMP_MIPFILTER = 4,
};

// The light buffers of the lighting passes.
enum eLightTexBuffer : u32
{
    LIGHT_BFR_FULL = 0,
    LIGHT_BFR_QRT = 1,
    LIGHT_BFR_COUNT = 2,
};

// A pixel rectangle: left, top, right, bottom.
struct GFX_RECT
{
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;
};

// A width and a height (texture sizes).
struct Size
{
    f32 m_width = 0.0f;
    f32 m_height = 0.0f;

    Size() = default;
    Size(f32 width, f32 height) : m_width(width), m_height(height) {}
};

// What locking a texture or a render target gives access to.
struct LOCKED_TEXTURE
{
    u32 m_pitch = 0;
    void* m_bits = nullptr;
};

// The render targets and viewport a platform binds for a pass of its own
// choosing (setRenderContext).
struct RenderContext
{
    RenderTarget* m_depthTarget = nullptr;
    RenderTarget* m_colorTarget = nullptr;
    RenderTarget* m_target2 = nullptr;
    RenderTarget* m_target3 = nullptr;
    RenderTarget* m_target4 = nullptr;
    u32 m_viewportX = 0;
    u32 m_viewportY = 0;
    u32 m_viewportWidth = 0;
    u32 m_viewportHeight = 0;
    f32 m_minDepth = 0.0f;
    f32 m_maxDepth = 0.0f;
    bool m_hasColorTarget = false;
    bool m_viewportSet = false;

    RenderContext() = default;
    explicit RenderContext(RenderTarget* colorTarget, RenderTarget* depthTarget = nullptr)
        : m_depthTarget(depthTarget), m_colorTarget(colorTarget), m_hasColorTarget(colorTarget != nullptr)
    {
    }

    void setViewport(u32 x, u32 y, u32 width, u32 height, f32 minDepth, f32 maxDepth)
    {
        m_viewportX = x;
        m_viewportY = y;
        m_viewportWidth = width;
        m_viewportHeight = height;
        m_minDepth = minDepth;
        m_maxDepth = maxDepth;
        m_viewportSet = true;
    }
};
} // namespace ZOR
