#include "engine/display/TextureGraphicComponent2D.h"

#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceContainer.h"

namespace ZOR
{
void TextureGraphicComponent2D::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    if (!serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        return;
    serializer->SerializeEnum("placementMode", m_placementMode);
    serializer->Serialize("screenPercentWidth", m_screenPercent.x);
    serializer->Serialize("screenPercentHeight", m_screenPercent.y);
    serializer->Serialize("texturePath", m_texturePath);
    serializer->Serialize("referenceSize", m_referenceSize);
}

void TextureGraphicComponent2D_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializer->Serialize("texturePath", m_texturePath);
    serializer->Serialize("templateValue", m_templateValue);
}

void TextureGraphicComponent2D_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    ResourceContainer* container = getTemplateResources();
    if (!m_texturePath.isEmpty() && container != nullptr && !m_textureResource.isValid())
        m_textureResource = container->addResourceFromFile(Resource::ResourceType_Texture, m_texturePath);
}

void TextureGraphicComponent2D_Template::onTemplateDelete(bool keep)
{
    ResourceContainer* container = getTemplateResources();
    if (m_textureResource.isValid() && container != nullptr)
        container->removeResource(m_textureResource);
    m_textureResource = ResourceID::Invalid;
    GraphicComponent_Template::onTemplateDelete(keep);
}

const TextureGraphicComponent2D_Template* TextureGraphicComponent2D::getTexture2DTemplate() const
{
    return getTemplateAs<TextureGraphicComponent2D_Template>();
}

bool TextureGraphicComponent2D::isTextureLoaded() const
{
    const Resource* resource = m_textureResource.getResource();
    return resource != nullptr && resource->isPhysicallyLoaded();
}

void TextureGraphicComponent2D::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const TextureGraphicComponent2D_Template* tpl = getTexture2DTemplate();
    if (!m_texturePath.isEmpty() && m_actor != nullptr)
        m_textureResource = m_actor->addResource(Resource::ResourceType_Texture, m_texturePath);
    else if (tpl != nullptr && tpl->m_textureResource.isValid())
        m_textureResource = tpl->m_textureResource;
    if (tpl != nullptr)
        m_templateValue = tpl->m_templateValue;
    m_recompute = true;
}

void TextureGraphicComponent2D::onActorClearComponents()
{
    GraphicComponent::onActorClearComponents();
    if (m_textureResource.isValid() && !m_texturePath.isEmpty())
    {
        if (m_actor != nullptr)
            m_actor->removeResource(m_textureResource);
        m_textureResource = ResourceID::Invalid;
    }
}

void TextureGraphicComponent2D::computePixelSize()
{
    int width = 0;
    int height = 0;
    if (SystemAdapter* system = SystemAdapter::getptr())
        system->getWindowSize(width, height);
    m_pixelSize = Vec2d(static_cast<f32>(width) * m_screenPercent.x * 0.01f,
                        static_cast<f32>(height) * m_screenPercent.y * 0.01f);
}

void TextureGraphicComponent2D::setScreenPourcentValues()
{
    if (!isTextureLoaded() || m_actor == nullptr)
        return;
    const Vec2d scale = m_actor->getScale();
    m_screenPercent = Vec2d(scale.x * m_referenceSize.x * 100.0f / ReferenceWidth,
                            scale.y * m_referenceSize.y * 100.0f / ReferenceHeight);
    computePixelSize();
}

void TextureGraphicComponent2D::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    if (m_actor == nullptr || !m_textureResource.isValid() || !isTextureLoaded())
        return;
    if (m_recompute)
    {
        setScreenPourcentValues();
        m_recompute = false;
    }
    computePixelSize();
    const Vec2d half = m_pixelSize * 0.5f;
    const Vec2d centre = m_actor->get2DPos();
    m_actor->growAABB(AABB(centre - half, centre + half));
}
} // namespace ZOR
