#include "engine/display/Primitives/GFXPrimitive.h"

#include "engine/display/GFXMaterial.h"
#include "engine/display/Texture.h"
#include "engine/display/material/GFXMaterialShader_Template.h"

namespace ZOR
{
void GFXPrimitive::adjustZPassFilterFlag(GFXOccludeInfo info)
{
    switch (info)
    {
    case GFX_OCCLUDE_INFO_OCCLUDER:
        m_passFilterFlag |= PassFlag_ZPrepass;
        break;
    case GFX_OCCLUDE_INFO_NOT_OCCLUDER:
        m_passFilterFlag &= ~PassFlag_ZPrepass;
        break;
    case GFX_OCCLUDE_INFO_ZPASS_ONLY:
        m_passFilterFlag = PassFlag_ZPrepass;
        break;
    default:
        break;
    }
}

void GFXPrimitive::addPassFilterFlag(const GFX_MATERIAL& material, GFXOccludeInfo info)
{
    const GFXMaterialShader_Template* tpl = material.getShaderTemplate();
    u32 flags = m_passFilterFlag;
    if (tpl != nullptr)
    {
        if (tpl->m_standardPasses)
        {
            flags |= PassFlags_Standard;
            switch (info)
            {
            case GFX_OCCLUDE_INFO_FROM_TEXTURE:
            {
                const Texture* diffuse = material.getTexture(TEXSET_ID_DIFFUSE);
                if (diffuse != nullptr && diffuse->getOpaqueRatio() > OccluderOpaqueRatio)
                    flags |= PassFlag_ZPrepass;
                break;
            }
            case GFX_OCCLUDE_INFO_OCCLUDER:
                flags |= PassFlag_ZPrepass;
                break;
            case GFX_OCCLUDE_INFO_NOT_OCCLUDER:
                flags &= ~PassFlag_ZPrepass;
                break;
            case GFX_OCCLUDE_INFO_ZPASS_ONLY:
                flags = PassFlag_ZPrepass;
                break;
            default:
                break;
            }
        }
        if (tpl->m_reflection == GFXMaterialShader_Template::Reflection_Always ||
            (tpl->m_reflection == GFXMaterialShader_Template::Reflection_FollowStandardPasses && tpl->m_standardPasses))
            flags |= PassFlag_Reflection;
        if (tpl->m_frontLight)
            flags |= PassFlag_FrontLight;
        if (tpl->m_backLight)
            flags |= PassFlag_BackLight;
    }
    switch (material.getMaterialType())
    {
    case 1:
        flags |= PassFlag_Refraction;
        break;
    case 7:
        flags |= 0x86u;
        break;
    case 8:
        flags = PassFlag_Fluid;
        break;
    case 9:
        flags |= PassFlag_Regular;
        break;
    case 10:
        flags = 0x87u;
        break;
    case 11:
        flags |= PassFlag_Mask;
        break;
    default:
        break;
    }
    m_passFilterFlag = flags;
}
} // namespace ZOR
