#include "engine/display/TextureGraphicComponent.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void TextureGraphicComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
}

void TextureGraphicComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    if (m_template != nullptr && m_template->IsClassCRC(TextureGraphicComponent_Template::GetClassCRCStatic()))
        m_material = static_cast<const TextureGraphicComponent_Template*>(m_template)->m_material;
}

void TextureGraphicComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    u32 blendMode = m_material.getBlendMode();
    serializer->Serialize("materialBlendMode", blendMode);
    m_material.setBlendMode(blendMode);
}
} // namespace ZOR
