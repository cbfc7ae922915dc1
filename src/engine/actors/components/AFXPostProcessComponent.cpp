#include "engine/actors/components/AFXPostProcessComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/UnitScaledAABB.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/events/TriggerEvents.h"
#include "engine/resources/Resource.h"

namespace ZOR
{
void AFXPostProcessComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    m_blur.Serialize(serializer, flags);
    m_glow.Serialize(serializer, flags);
    m_colorSetting.Serialize(serializer, flags);
    m_refraction.Serialize(serializer, flags);
    m_tile.Serialize(serializer, flags);
    m_mosaic.Serialize(serializer, flags);
    m_negatif.Serialize(serializer, flags);
    m_kalei.Serialize(serializer, flags);
    m_eyeFish.Serialize(serializer, flags);
    m_mirror.Serialize(serializer, flags);
    m_oldTV.Serialize(serializer, flags);
    m_noise.Serialize(serializer, flags);
    m_radial.Serialize(serializer, flags);
}

void AFXPostProcessComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    m_fadeInput.Serialize(serializer, flags);
    m_fadeScaleInput.Serialize(serializer, flags);
    serializer->Serialize("oldTVTexture", m_oldTVTexture);
}

void AFXPostProcessComponent_Template::onTemplateLoaded(bool keep)
{
    ActorComponent_Template::onTemplateLoaded(keep);
    if (m_oldTVTexture.isEmpty() || m_actorTemplate == nullptr)
        return;
    // The actor template owns the resources its components need.
    m_oldTVTextureResource =
        const_cast<Actor_Template*>(m_actorTemplate)->addResource(Resource::ResourceType_Texture, m_oldTVTexture);
}

void AFXPostProcessComponent_Template::onTemplateDelete(bool keep)
{
    if (m_oldTVTextureResource.isValid() && m_actorTemplate != nullptr)
        const_cast<Actor_Template*>(m_actorTemplate)->removeResource(m_oldTVTextureResource);
    m_oldTVTextureResource = ResourceID::Invalid;
    ActorComponent_Template::onTemplateDelete(keep);
}

bool AFXPostProcessComponent::needsDraw() const
{
    return m_actor == nullptr || !m_actor->getIs2D();
}

bool AFXPostProcessComponent::needsDraw2D() const
{
    return m_actor != nullptr && m_actor->getIs2D();
}

void AFXPostProcessComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    updateAABB();
    const AFXPostProcessComponent_Template* tpl = getTemplateAs<AFXPostProcessComponent_Template>();
    if (tpl != nullptr)
    {
        if (tpl->m_fadeInput.isBound())
        {
            m_fadeInputId = tpl->m_fadeInput.getId();
            m_fadeInputType = tpl->m_fadeInput.getType();
            m_fadeInputValue = 0.0f;
        }
        if (tpl->m_fadeScaleInput.isBound())
        {
            // Its type is not taken: the scale is always read as a float.
            m_fadeScaleInputId = tpl->m_fadeScaleInput.getId();
            m_fadeInputValue = 0.0f;
        }
        if (m_oldTV.m_use)
        {
            Resource* resource = tpl->getOldTVTextureResource().getResource();
            m_oldTV.m_texture = resource != nullptr && resource->getType() == Resource::ResourceType_Texture
                                    ? static_cast<Texture*>(resource)
                                    : nullptr;
        }
    }
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
}

void AFXPostProcessComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
        return;
    const EventSetFloatInput* input = static_cast<const EventSetFloatInput*>(event);
    const StringID id = input->getInputId();
    const f32 value = input->getValue();
    // An unbound input (invalid id) is never set, whatever the event names.
    if (m_fadeInputId.isValid() && id == m_fadeInputId)
        m_fadeInputValue = value;
    if (m_fadeScaleInputId.isValid() && id == m_fadeScaleInputId)
        m_fadeScaleInputValue = value;
    if (id == StringID(GlowIntensityInputId))
        m_glow.m_intensity = value;
    else if (id == StringID(BlurSizeInputId))
        m_blur.m_size = value;
}

bool AFXPostProcessComponent::anyBlockOn() const
{
    return m_blur.m_use || m_glow.m_use || m_colorSetting.m_use || m_refraction.m_use || m_tile.m_use ||
           m_mosaic.m_use || m_negatif.m_use || m_kalei.m_use || m_eyeFish.m_use || m_mirror.m_use || m_oldTV.m_use ||
           m_noise.m_use || m_radial.m_use;
}

void AFXPostProcessComponent::checkAndUpdateActived()
{
    const f32 fade = m_fadeInputType == InputType_Float ? m_fadeInputValue : 0.0f;
    m_active = m_enabled && anyBlockOn() && fade > 0.0f;
}

void AFXPostProcessComponent::updatePrimitive()
{
    const f32 fade = m_fadeInputType == InputType_Float ? m_fadeInputValue : 0.0f;
    m_postProcess.setFadeFactor(fade * m_fadeScaleInputValue);
    m_postProcess.m_mask = m_viewMask;
    m_postProcess.setBlurParam(m_blur);
    m_postProcess.setGlowParam(m_glow);
    m_postProcess.setColorSettingParam(m_colorSetting);
    m_postProcess.setRefraction(m_refraction);
    m_postProcess.setTileParam(m_tile);
    m_postProcess.setMosaicParam(m_mosaic);
    m_postProcess.setNegatifParam(m_negatif);
    m_postProcess.setKaleiParam(m_kalei);
    m_postProcess.setEyeFishParam(m_eyeFish);
    m_postProcess.setMirrorParam(m_mirror);
    m_postProcess.setOldTVParam(m_oldTV);
    m_postProcess.setNoiseParam(m_noise);
    m_postProcess.setRadialParam(m_radial);
    updateAABB();
}

void AFXPostProcessComponent::Update(f32)
{
    checkAndUpdateActived();
    if (m_active)
        updatePrimitive();
}

void AFXPostProcessComponent::queue(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (!m_active || m_actor == nullptr || adapter == nullptr)
        return;
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_AFTERFX>(views, &m_postProcess, m_actor->getDepth(),
                                                                      ObjectRef::InvalidRef);
}

void AFXPostProcessComponent::batchPrimitives(const vector<View*>& views)
{
    queue(views);
}

void AFXPostProcessComponent::batchPrimitives2D(const vector<View*>& views)
{
    queue(views);
}

void AFXPostProcessComponent::updateAABB()
{
    if (m_actor != nullptr)
        growUnitScaledAABB(*m_actor);
}
} // namespace ZOR
