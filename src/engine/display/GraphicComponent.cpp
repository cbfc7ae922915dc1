#include "engine/display/GraphicComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/Event.h"
#include "engine/events/EventShow.h"

namespace ZOR
{
namespace
{
// The primitive parameters in their cooked form, as one structure. Legacy
// text data puts the two colours and the static-fog and shadow flags in
// front of it, straight into the parameters.
void serializePrimitiveParam(CSerializerObject* serializer, GFXPrimitiveParam& param, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        serializer->Serialize("colorFactor", param.m_colorFactor);
        serializer->Serialize("colorFog", param.m_colorFog);
        serializer->Serialize("useStaticFog", param.m_useStaticFog);
        serializer->Serialize("useShadow", param.m_useShadow);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("primitiveParameters"))
    {
        param.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}
} // namespace

void GraphicComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // Scene data only: checkpoints and persistent data hold nothing of it.
    if (!serializer->meetsConditionFlags(flags, 0xC3))
        return;
    serializePrimitiveParam(serializer, m_primitiveParam, flags);
    serializer->Serialize("reservedValue", m_reservedValue);
    serializer->Serialize("reservedDrawFlag", m_reservedDrawFlag);
    serializer->Serialize("lightingMode", m_lightingMode);
    serializer->Serialize("disableShadow", m_disableShadow);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("initialAlpha", m_initialAlpha);
}

void GraphicComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("patchGridSize", m_patchGridSize);
    serializer->Serialize("patchGridHorizontal", m_patchGridHorizontal);
    serializer->Serialize("patchGridVertical", m_patchGridVertical);
    serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->Serialize("offset", m_offset);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("angleOffset", m_angleOffset);
    serializer->Serialize("blendMode", m_blendMode);
    serializer->Serialize("lightingDefault", m_lightingDefault);
    serializer->Serialize("lightingForced", m_lightingForced);
    serializer->Serialize("useShadow", m_useShadow);
    serializer->Serialize("shadowFromBase", m_shadowFromBase);
    serializer->Serialize("shadowRotates", m_shadowRotates);
    serializer->Serialize("shadowAlpha", m_shadowAlpha);
}

const GraphicComponent_Template* GraphicComponent::getGraphicTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(GraphicComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const GraphicComponent_Template*>(m_template);
}

f32 GraphicComponent::getDepthOffset() const
{
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    return (tpl != nullptr ? tpl->m_depthOffset : 0.0f) + m_depthOffset;
}

void GraphicComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    m_alpha = m_initialAlpha;
    const GraphicComponent_Template* tpl = getGraphicTemplate();
    if (tpl != nullptr)
    {
        if (m_lightingMode == -1 || tpl->m_lightingForced)
            m_lightingMode = tpl->m_lightingDefault ? 1 : 0;
        setGraphicFlag(GraphicFlag_ShadowEnabled, tpl->m_useShadow && m_disableShadow != 1);
        if (tpl->m_shadowFromBase)
            setGraphicFlag(GraphicFlag_ShadowFromBase, true);
        m_offset = tpl->m_offset;
        if (tpl->m_patchGridSize != 0)
        {
            m_patchGridHorizontal = tpl->m_patchGridSize;
            m_patchGridVertical = tpl->m_patchGridSize;
        }
        else
        {
            m_patchGridHorizontal = tpl->m_patchGridHorizontal;
            m_patchGridVertical = tpl->m_patchGridVertical;
        }
    }
    if (m_actor != nullptr)
    {
        m_actor->registerEvent(EventViewportVisibilityClassId, this);
        m_actor->registerEvent(EventShowClassId, this);
        m_actor->registerEvent(EventResetClassId, this);
        m_actor->registerEvent(EventEnableShadowClassId, this);
    }
}

void GraphicComponent::Update(f32 dt)
{
    processAlpha(dt);
}

void GraphicComponent::resetAlpha()
{
    m_fadeStartAlpha = 1.0f;
    m_fadeTargetAlpha = 1.0f;
    m_alpha = m_initialAlpha;
    m_fadeDuration = 0.0f;
    m_fadeTimeLeft = 0.0f;
}

void GraphicComponent::onCheckpointLoaded()
{
    resetAlpha();
}

void GraphicComponent::startFade(f32 targetAlpha, f32 duration)
{
    m_fadeStartAlpha = m_alpha;
    m_fadeTargetAlpha = targetAlpha;
    if (duration > 0.0f && targetAlpha != m_alpha)
    {
        m_fadeDuration = duration;
        m_fadeTimeLeft = duration;
    }
    else
    {
        m_alpha = targetAlpha;
        m_fadeStartAlpha = targetAlpha;
        m_fadeDuration = 0.0f;
        m_fadeTimeLeft = 0.0f;
    }
}

void GraphicComponent::processAlpha(f32 dt)
{
    if (!(m_fadeTimeLeft > 0.0f) || !(m_fadeDuration > 0.0f) || m_fadeTargetAlpha == m_fadeStartAlpha)
        return;
    m_fadeTimeLeft -= dt;
    if (m_fadeTimeLeft > 0.0f)
    {
        m_alpha = m_fadeStartAlpha + (1.0f - m_fadeTimeLeft / m_fadeDuration) * (m_fadeTargetAlpha - m_fadeStartAlpha);
        return;
    }
    m_alpha = m_fadeTargetAlpha;
    m_fadeStartAlpha = m_fadeTargetAlpha;
    m_fadeTimeLeft = 0.0f;
    if (m_actor == nullptr)
        return;
    // Hiding wins over destroying.
    if ((m_graphicFlags & GraphicFlag_HideAtFadeEnd) != 0)
        m_actor->setIsRunning(false);
    else if ((m_graphicFlags & GraphicFlag_DestroyAtFadeEnd) != 0)
        m_actor->requestDestruction();
}

void GraphicComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventShowClassId))
    {
        const EventShow* show = static_cast<const EventShow*>(event);
        // The alpha part applies when the event asks for it and sends the
        // alpha to graphic components.
        if (show->getSetAlpha() && show->getRelativeAlpha())
            startFade(show->getAlpha(), show->getDuration());
        setGraphicFlag(GraphicFlag_HideAtFadeEnd, show->getDisableAtEnd());
        setGraphicFlag(GraphicFlag_DestroyAtFadeEnd, show->getDestroyAtEnd());
    }
    else if (event->IsClassCRC(EventResetClassId))
    {
        // Untinted again, alpha back to its initial value.
        m_primitiveParam.m_colorFactor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        resetAlpha();
    }
    else if (event->IsClassCRC(EventEnableShadowClassId))
    {
        // The primitive parameters carry the shadow into what is drawn.
        const bool enable = static_cast<const EventEnableShadow*>(event)->getEnable();
        m_primitiveParam.m_useShadow = enable;
        setGraphicFlag(GraphicFlag_ShadowEnabled, enable);
    }
}
} // namespace ZOR
