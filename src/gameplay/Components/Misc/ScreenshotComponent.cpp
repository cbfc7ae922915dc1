#include "gameplay/Components/Misc/ScreenshotComponent.h"

#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
void ScreenshotComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    if (serializer->OpenGroup("textStyle"))
    {
        m_textStyle.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("textId", m_textId);
    serializer->Serialize("text", m_text);
    serializer->Serialize("referenceResolution", m_referenceResolution);
    serializer->Serialize("imagePosition", m_imagePosition);
    serializer->Serialize("imageSize", m_imageSize);
    serializer->Serialize("textPosition", m_textPosition);
    if (serializer->OpenGroup("imageMaterial"))
    {
        m_imageMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

namespace
{
bool namesTexture(const GFXMaterialSerializable& material)
{
    for (u32 slot = 0; slot < TEXSET_ID_COUNT; ++slot)
        if (!material.getTexturePathSet().getTexturePath(static_cast<TextureSetSubID>(slot)).isEmpty())
            return true;
    return false;
}
} // namespace

ResourceContainer* ScreenshotComponent_Template::getResources() const
{
    const Actor_Template* actor = getActorTemplate();
    return actor != nullptr ? actor->getResourceContainer() : nullptr;
}

// The image's textures and the text's font load with the actor template's
// resources, so that they are there when a screenshot draws them.
void ScreenshotComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    ResourceContainer* resources = getResources();
    if (namesTexture(m_imageMaterial))
        m_imageMaterial.onLoaded(resources);
    m_textStyle.onLoaded(resources);
}

void ScreenshotComponent_Template::onTemplateDelete(bool keep)
{
    ResourceContainer* resources = getResources();
    m_textStyle.onUnLoaded(resources);
    if (namesTexture(m_imageMaterial))
        m_imageMaterial.onUnLoaded(resources);
    ActorComponent_Template::onTemplateDelete(keep);
}

void ScreenshotComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("drawText", m_drawText);
    serializer->Serialize("drawImage", m_drawImage);
    serializer->Serialize("spareFlag", m_spareFlag);
}

const ScreenshotComponent_Template* ScreenshotComponent::getScreenshotTemplate() const
{
    return getTemplateAs<ScreenshotComponent_Template>();
}

Vec2d ScreenshotComponent::screenFactor(const Vec2d& reference, const Vec2d& screen)
{
    // A zero (or NaN) reference would divide by zero: that axis keeps
    // screen units.
    const auto factor = [](f32 ref, f32 size) { return ref != 0.0f && !std::isnan(ref) ? size / ref : 1.0f; };
    return Vec2d(factor(reference.x, screen.x), factor(reference.y, screen.y));
}

void ScreenshotComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    const ScreenshotComponent_Template* tpl = getScreenshotTemplate();
    const GFXAdapter* adapter = GFXAdapter::getptr();
    if (tpl == nullptr || adapter == nullptr)
        return;
    if (!(tpl->m_referenceResolution.x != 0.0f && tpl->m_referenceResolution.y != 0.0f))
        ZOR_LOG_ERROR("screenshot overlay: reference resolution %g x %g has a zero side; screen units used there",
                      tpl->m_referenceResolution.x, tpl->m_referenceResolution.y);
    const Vec2d screen(static_cast<f32>(adapter->getScreenWidth()), static_cast<f32>(adapter->getScreenHeight()));
    const Vec2d k = screenFactor(tpl->m_referenceResolution, screen);

    m_textPrim.m_position = Vec3d(k.x * tpl->m_textPosition.x, k.y * tpl->m_textPosition.y, 0.0f);
    m_textPrim.setSize(k.x * tpl->m_textStyle.m_size);
    m_textPrim.m_color = tpl->m_textStyle.m_color;
    m_textPrim.setFontTemplate(tpl->m_textStyle.m_font);
    m_textPrim.setText(tpl->m_text);

    m_image.m_posX = k.x * tpl->m_imagePosition.x;
    m_image.m_posY = k.y * tpl->m_imagePosition.y;
    m_image.m_z = 0.0f;
    m_image.m_width = k.x * tpl->m_imageSize.x;
    m_image.m_height = k.y * tpl->m_imageSize.y;
    m_image.m_texture = tpl->m_imageMaterial.getTexture(TEXSET_ID_DIFFUSE);
    m_image.m_color = 0xFFFFFFFFu;
    m_image.m_uvStart = Vec2d(0.0f, 0.0f);
    m_image.m_uvEnd = Vec2d(1.0f, 1.0f);
}

void ScreenshotComponent::batchPrimitives2D(const vector<View*>& views)
{
    if (m_requestId == NoRequest || m_actor == nullptr || GameManager::s_instance == nullptr ||
        !GameManager::s_instance->isScreenShotInProgress(m_requestId))
        return;
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (adapter == nullptr)
        return;
    GFX_ZlistManager& lists = adapter->getZlistManager();
    const f32 depth = m_actor->getPos().z;
    if (m_drawImage)
        lists.AddPrimitiveInZList<GFX_ZLIST_2D>(views, &m_image, depth, m_actor->getRef());
    if (m_drawText)
        lists.AddPrimitiveInZList<GFX_ZLIST_2D>(views, &m_textPrim, depth, m_actor->getRef());
}
} // namespace ZOR
