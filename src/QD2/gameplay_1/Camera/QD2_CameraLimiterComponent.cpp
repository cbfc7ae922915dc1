#include "QD2/gameplay_1/Camera/QD2_CameraLimiterComponent.h"

#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
void QD2_CameraLimiterComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void QD2_CameraLimiterComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("limitsEnabled", m_limitsEnabled);
    if (serializer->OpenGroup("limitMargins"))
    {
        m_limitMargins.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("limitOptionB", m_limitOptionB);
    serializer->Serialize("limitOptionA", m_limitOptionA);
    serializer->Serialize("limitValue", m_limitValue);
    serializer->Serialize("secondMarginsEnabled", m_secondMarginsEnabled);
    if (serializer->OpenGroup("secondMargins"))
    {
        m_secondMargins.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("secondValue", m_secondValue);
    serializer->Serialize("ignoreZoneConstraints", m_ignoreZoneConstraints);
    serializer->Serialize("thirdValue", m_thirdValue);
    serializer->Serialize("finalOption", m_finalOption);
}

void QD2_CameraLimiterComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor != nullptr)
        m_actor->registerEvent(QD2_EventQueryCameraLimiter::GetClassCRCStatic(), this);
    if (const auto* tpl = getTemplateAs<QD2_CameraLimiterComponent_Template>())
    {
        m_limitMargins = tpl->m_limitMargins;
        m_secondMargins = tpl->m_secondMargins;
    }
}

void QD2_CameraLimiterComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(QD2_EventQueryCameraLimiter::GetClassCRCStatic()))
        processQueryCameraLimiter(static_cast<QD2_EventQueryCameraLimiter*>(event));
}

void QD2_CameraLimiterComponent::processQueryCameraLimiter(QD2_EventQueryCameraLimiter* query) const
{
    const auto* tpl = getTemplateAs<QD2_CameraLimiterComponent_Template>();
    if (query == nullptr || tpl == nullptr)
        return;
    QD2_CameraLimiterData& data = query->m_data;
    data.m_limitsEnabled = tpl->m_limitsEnabled;
    if (tpl->m_limitsEnabled)
    {
        data.m_limitMargins = m_limitMargins;
        for (bool& side : data.m_limitSides)
            side = true;
        data.m_limitOptionA = tpl->m_limitOptionA;
        data.m_limitValue = tpl->m_limitValue;
        data.m_limitOptionB = tpl->m_limitOptionB;
    }
    data.m_secondMarginsEnabled = tpl->m_secondMarginsEnabled;
    if (tpl->m_secondMarginsEnabled)
    {
        data.m_secondMargins = m_secondMargins;
        data.m_secondValue = tpl->m_secondValue;
    }
    if (tpl->m_ignoreZoneConstraints)
    {
        for (bool& side : data.m_zoneConstraintSides)
            side = false;
    }
    data.m_thirdValue = tpl->m_thirdValue;
    data.m_finalOption = tpl->m_finalOption;
    query->m_answered = true;
}
} // namespace ZOR
