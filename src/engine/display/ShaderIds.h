#pragma once

#include "core/types.h"
#include "engine/display/VertexFormat.h"

// The ids of the core shader groups' entry points and defines, looked up once
// after the groups are loaded so that a draw builds its program key without
// comparing names. Refreshed on every reload, since group keys may change.

namespace ZOR
{
class GFXAdapter_shaderManager;

enum CoreShaderGroup : u32
{
    ShaderGroup_RenderPCT,
    ShaderGroup_Movie,
    ShaderGroup_Font,
    ShaderGroup_AfterFx,
    ShaderGroup_Impostor,
    ShaderGroup_MaskMaterials,
    ShaderGroup_Count,
};

// Positions in the "renderPCT.fx" row of CoreShaderGroupNames.
enum RenderPCTVertexEntry : u32
{
    RenderPCT_VS_default,
    RenderPCT_VS_default_PTambiant,
    RenderPCT_VS_frize_PNC3T,
    RenderPCT_VS_default_PCT_Patch,
    RenderPCT_VS_default_PCT_BezierPatch,
    RenderPCT_VS_fluid_PCT,
    RenderPCT_VS_fluid2_PCT,
    RenderPCT_VS_trail_PCT,
    RenderPCT_VS_spline_PCT,
    RenderPCT_VS_refraction_PCT,
    RenderPCT_VS_OVERLAY_PCBT,
    RenderPCT_VS_QUAD_INSTANCING,
};

enum RenderPCTPixelEntry : u32
{
    RenderPCT_PS_default,
    RenderPCT_PS_debug,
    RenderPCT_PS_refraction_PCT,
    RenderPCT_PS_fluid_PCT,
    RenderPCT_PS_overDraw,
    RenderPCT_PS_RenderInTexture,
};

enum RenderPCTDefine : u32
{
    RenderPCT_FOGBOX1,
    RenderPCT_FOGBOX2,
    RenderPCT_TEXTURE,
    RenderPCT_VERTEX_NORMAL,
    RenderPCT_NORMAL_MAP,
    RenderPCT_UV2,
    RenderPCT_LIGHT3D,
    RenderPCT_SKINNING,
    RenderPCT_LIGHT,
    RenderPCT_STATIC_FOG,
    RenderPCT_DEBUG,
    RenderPCT_SEPARATE_ALPHA,
    RenderPCT_BLEND_TEXTURE,
    RenderPCT_TEXTUREUV2,
    RenderPCT_ZINJECT,
    RenderPCT_USE_BACKLIGHT,
    RenderPCT_REFLECTION,
    RenderPCT_FLUIDGLOW,
    RenderPCT_FLUIDEMBOSS,
    RenderPCT_FLUIDVPOS,
    RenderPCT_ALPHA_TEST,
    RenderPCT_OUTLINE,
    RenderPCT_COLOR_MASK,
    RenderPCT_SATURATION,
};

// Names of one core group: the group file, its vertex entries, pixel
// entries and defines (each list ends with null).
struct CoreShaderGroupNames
{
    const char* m_group;
    const char* const* m_vertexEntries;
    const char* const* m_pixelEntries;
    const char* const* m_defines;
};
extern const CoreShaderGroupNames CoreShaderGroups[ShaderGroup_Count];

struct ShaderGroupIds
{
    static constexpr u32 MaxVertexEntries = 12;
    static constexpr u32 MaxPixelEntries = 7;
    static constexpr u32 MaxDefines = 24;

    ShaderGroupIds();

    u8 m_key;
    u8 m_vertexEntries[MaxVertexEntries];
    u8 m_pixelEntries[MaxPixelEntries];
    u64 m_defines[MaxDefines];
};

// Entry ids and define masks of a draw's program.
struct ShaderVariantIds
{
    u8 m_vertexEntry = 255;
    u64 m_vertexDefines = 0;
    u8 m_pixelEntry = 255;
    u64 m_pixelDefines = 0;
};

class ShaderIds
{
public:
    // Looks every name up in the loaded groups and narrows the allowed
    // defines of "renderPCT.fx" and "AfterFx.fx"; a group that is not
    // loaded keeps its ids as they were (its key becomes 255). 'lighting' is
    // the adapter's lighting-buffer switch; 'lightDisabledDefines' is the
    // light manager's mask of disabled renderPCT defines.
    void init(GFXAdapter_shaderManager& shaders, bool lighting, u64 lightDisabledDefines);

    const ShaderGroupIds& getGroup(CoreShaderGroup group) const { return m_groups[group]; }
    u8 getDefaultGroupKey() const { return m_groups[ShaderGroup_RenderPCT].m_key; }
    // The default variant of a vertex format in ids of "renderPCT.fx".
    const ShaderVariantIds& getVertexFormatDefaultShaderDefines(u32 formatId) const
    {
        return m_defaultVariants[getVertexFormatDefaultShaderIndex(formatId)];
    }

private:
    ShaderGroupIds m_groups[ShaderGroup_Count];
    ShaderVariantIds m_defaultVariants[VertexFormatDefaultShaderCount];
};
} // namespace ZOR
