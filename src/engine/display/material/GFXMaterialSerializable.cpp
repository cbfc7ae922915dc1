#include "engine/display/material/GFXMaterialSerializable.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/display/material/GFXMaterialShaderManager.h"
#include "engine/display/material/GFXMaterialShader_Template.h"

namespace ZOR
{
void GFXMaterialTexturePathSet::SerializeImpl(CSerializerObject* serializer, u32)
{
    static const char* const s_names[PathCount] = {"tex0", "tex1", "tex2", "tex3", "tex4",
                                                   "tex5", "tex6", "tex7", "tex8"};
    for (u32 i = 0; i < PathCount; ++i)
        serializer->Serialize(s_names[i], m_paths[i]);
}

void GFXMaterialSerializable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    m_texturePathSet.Serialize(serializer, flags);
    serializer->Serialize("shaderPath", m_shaderPath);
    m_serializedParam.Serialize(serializer, flags);
    serializer->Serialize("noSelfOverlap", m_noSelfOverlap);
    serializer->Serialize("noDepthTest", m_noDepthTest);
    serializer->Serialize("twoSided", m_twoSided);
    serializer->Serialize("alphaTestOverride", m_alphaTestOverride);
    serializer->Serialize("alphaRefOverride", m_alphaRefOverride);
}

void GFXMaterialSerializable::serializeWithLegacyTexture(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("texture", getTexturePath(TEXSET_ID_DIFFUSE));
    serializer->endMeetsConditionFlags();
    Serialize(serializer, flags);
}

void GFXMaterialSerializable::onLoaded(ResourceContainer* owner)
{
    m_textureSet.buildFromPathSet(m_texturePathSet);
    setShaderTemplate(GFXMaterialShaderManager::get().acquire(m_shaderPath));
    if (owner != nullptr)
        m_textureSet.fillResContainer(*owner);
    m_paramBlock = m_serializedParam;
}

void GFXMaterialSerializable::onUnLoaded(ResourceContainer* owner)
{
    if (owner != nullptr)
        m_textureSet.cleanResContainer(*owner);
    m_textureSet.clean();
    const GFXMaterialShader_Template* previous = m_shaderTemplate;
    setShaderTemplate(nullptr);
    GFXMaterialShaderManager::get().release(previous);
}
} // namespace ZOR
