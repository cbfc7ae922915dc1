#include "engine/display/ShaderIds.h"

#include "engine/display/GFXAdapter_shaderManager.h"
#include "engine/display/ZOR_shader.h"

#include <cstring>
#include <initializer_list>

namespace ZOR
{
namespace
{
const char* const renderPCTVertex[] = {
    "default_VS",      "default_PTambiant_VS", "frize_PNC3T_VS", "default_PCT_Patch_VS", "default_PCT_BezierPatch_VS",
    "fluid_PCT_VS",    "fluid2_PCT_VS",        "trail_PCT_VS",   "spline_PCT_VS",        "refraction_PCT_VS",
    "OVERLAY_PCBT_VS", "QUAD_INSTANCING_VS",   nullptr};
const char* const renderPCTPixel[] = {
    "default_PS", "debug_PS", "refraction_PCT_PS", "fluid_PCT_PS", "overDraw_PS", "RenderInTexture_PS", nullptr};
const char* const renderPCTDefines[] = {
    "FOGBOX1",  "FOGBOX2",       "TEXTURE",    "VERTEX_NORMAL", "NORMAL_MAP",     "UV2",           "LIGHT3D",
    "SKINNING", "LIGHT",         "STATIC_FOG", "DEBUG",         "SEPARATE_ALPHA", "BLEND_TEXTURE", "TEXTUREUV2",
    "ZINJECT",  "USE_BACKLIGHT", "REFLECTION", "FLUIDGLOW",     "FLUIDEMBOSS",    "FLUIDVPOS",     "ALPHA_TEST",
    "OUTLINE",  "COLOR_MASK",    "SATURATION", nullptr};
const char* const movieVertex[] = {"VS_Movie", nullptr};
const char* const moviePixel[] = {"PS_Movie", nullptr};
const char* const movieDefines[] = {"USE_ALPHA_TEXTURE", nullptr};
const char* const fontVertex[] = {"VertScene", nullptr};
const char* const fontPixel[] = {"PixFont", nullptr};
const char* const fontDefines[] = {"OUTLINE", "GRADIENT", "ZINJECT", nullptr};
const char* const afterFxVertex[] = {"blur_VS", "PCT1_VS", nullptr};
const char* const afterFxPixel[] = {"BigBlur_PS",      "AddMul_PS",    "ColorOverDraw_PS", "CopyOverDraw_PS",
                                    "mergedEffect_PS", "KaleiPass_PS", "DebugPass_PS",     nullptr};
const char* const afterFxDefines[] = {
    "GLOW",   "REFRACTION", "TONEMAP",     "BLUR",  "TILE",       "MOSAIC",           "EYEFISH",
    "MIRROR", "OLD_TV",     "NEGATIF",     "NOISE", "SATURATION", "COLOR_CORRECTION", "EDGEDETECTION",
    "GAUSS",  "RADIAL",     "BLEND_VALUE", nullptr};
const char* const impostorVertex[] = {"Impostor_VS", nullptr};
const char* const impostorPixel[] = {"Impostor_PS", nullptr};
const char* const none[] = {nullptr};
const char* const maskVertex[] = {"mask_VS", "mask_frize_PNC3T_VS", nullptr};
const char* const maskPixel[] = {"maskedMat_PS", "maskMat_PS", nullptr};
const char* const maskDefines[] = {"ALPHA_TEST", nullptr};

u32 indexOf(const char* const* names, const char* name)
{
    for (u32 i = 0; names[i] != nullptr; ++i)
    {
        if (std::strcmp(names[i], name) == 0)
            return i;
    }
    return 0;
}
} // namespace

const CoreShaderGroupNames CoreShaderGroups[ShaderGroup_Count] = {
    {"renderPCT.fx", renderPCTVertex, renderPCTPixel, renderPCTDefines},
    {"movie.fx", movieVertex, moviePixel, movieDefines},
    {"font.fx", fontVertex, fontPixel, fontDefines},
    {"AfterFx.fx", afterFxVertex, afterFxPixel, afterFxDefines},
    {"Impostor.fx", impostorVertex, impostorPixel, none},
    {"MaskMaterials.fx", maskVertex, maskPixel, maskDefines},
};

ShaderGroupIds::ShaderGroupIds() : m_key(255)
{
    std::memset(m_vertexEntries, 255, sizeof m_vertexEntries);
    std::memset(m_pixelEntries, 255, sizeof m_pixelEntries);
    for (u64& define : m_defines)
        define = ~0ull;
}

void ShaderIds::init(GFXAdapter_shaderManager& shaders, bool lighting, u64 lightDisabledDefines)
{
    for (u32 g = 0; g < ShaderGroup_Count; ++g)
    {
        const CoreShaderGroupNames& names = CoreShaderGroups[g];
        ShaderGroupIds& ids = m_groups[g];
        ids.m_key = shaders.getShaderKey(names.m_group);
        ZOR_shader* group = shaders.getShaderGroup(ids.m_key);
        if (ids.m_key == 255 || group == nullptr)
            continue;
        for (u32 i = 0; names.m_vertexEntries[i] != nullptr; ++i)
            ids.m_vertexEntries[i] = group->getEntryID(names.m_vertexEntries[i], false);
        for (u32 i = 0; names.m_pixelEntries[i] != nullptr; ++i)
            ids.m_pixelEntries[i] = group->getEntryID(names.m_pixelEntries[i], true);
        for (u32 i = 0; names.m_defines[i] != nullptr; ++i)
            ids.m_defines[i] = group->getDefineID(names.m_defines[i]);

        if (g == ShaderGroup_RenderPCT)
        {
            group->removeAllowedDefine("FOGBOX1");
            group->removeAllowedDefine("FOGBOX2");
            if (!lighting)
                group->removeAllowedDefine("LIGHT");
            for (const char* define : {"USE_BACKLIGHT", "LIGHT3D", "REFLECTION", "NORMAL_MAP", "VERTEX_NORMAL"})
                group->removeAllowedDefine(define);
            group->setAllowedDefines(group->getAllowedDefines() & ~lightDisabledDefines);

            for (u32 v = 0; v < VertexFormatDefaultShaderCount; ++v)
            {
                const VertexFormatDefaultShader& variant = VertexFormatDefaultShaders[v];
                ShaderVariantIds& out = m_defaultVariants[v];
                out.m_vertexEntry = ids.m_vertexEntries[indexOf(renderPCTVertex, variant.m_vertexEntry)];
                out.m_pixelEntry = ids.m_pixelEntries[indexOf(renderPCTPixel, variant.m_pixelEntry)];
                out.m_vertexDefines = 0;
                out.m_pixelDefines = 0;
                for (const char* define : variant.m_vertexDefines)
                {
                    if (define != nullptr)
                        out.m_vertexDefines |= ids.m_defines[indexOf(renderPCTDefines, define)];
                }
                for (const char* define : variant.m_pixelDefines)
                {
                    if (define != nullptr)
                        out.m_pixelDefines |= ids.m_defines[indexOf(renderPCTDefines, define)];
                }
            }
        }
        else if (g == ShaderGroup_AfterFx)
        {
            for (const char* define : {"TONEMAP", "REFRACTION", "TILE", "MOSAIC", "NEGATIF", "EYEFISH", "MIRROR",
                                       "OLD_TV", "EDGEDETECTION", "NOISE"})
                group->removeAllowedDefine(define);
        }
    }
}
} // namespace ZOR
