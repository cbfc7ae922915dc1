#include "QD2/gameplay_1/Camera/QD2_PlatformerCameraComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"

namespace ZOR
{
void QD2_PlatformerCameraComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("InGameCameraComponent");
    InGameCameraComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("InGameCameraComponent");
}

void QD2_PlatformerCameraComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("InGameCameraComponent_Template");
    InGameCameraComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("InGameCameraComponent_Template");
    serializer->Serialize("limitsEnabled", m_limitsEnabled);
    serializer->Serialize("limitMargin", m_limitMargin);
    serializer->Serialize("limitOptionB", m_limitOptionB);
    serializer->Serialize("limitOptionA", m_limitOptionA);
    serializer->Serialize("limitValue", m_limitValue);
    serializer->Serialize("secondMarginsEnabled", m_secondMarginsEnabled);
    serializer->Serialize("secondMargin", m_secondMargin);
    serializer->Serialize("secondValue", m_secondValue);
    serializer->Serialize("thirdValue", m_thirdValue);
    serializer->Serialize("finalOption", m_finalOption);
    serializer->Serialize("leadSecondMarginsEnabled", m_leadSecondMarginsEnabled);
    serializer->Serialize("leadSecondMargin", m_leadSecondMargin);
    serializer->Serialize("leadThirdValue", m_leadThirdValue);
}

void QD2_PlatformerCameraComponent::onSceneActive()
{
    BaseCameraComponent::onSceneActive();
    if (m_manager != nullptr)
        m_manager->setMainCameraController(this, 1.0f);
}

Actor* QD2_PlatformerCameraComponent::getMainActivePlayer() const
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
}

void QD2_PlatformerCameraComponent::setSubjectStance(SubjectStance* stance, const AABB&)
{
    if (stance != nullptr && stance->m_subject.isValid() && stance->m_subject.getObject() != nullptr)
        stance->set(SubjectStance::VerticalFree, true);
}

bool QD2_PlatformerCameraComponent::isPlayingPageSequence(ObjectRef ref)
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    return game != nullptr && game->isPlayingPageSequence() && game->isPlayerInSequence(ref);
}

void QD2_PlatformerCameraComponent::onCameraEvent(Event* event)
{
    if (event != nullptr && event->IsClassCRC(QD2_EventQueryCameraLimiter::GetClassCRCStatic()))
        processQueryLimiter(static_cast<QD2_EventQueryCameraLimiter*>(event));
}

void QD2_PlatformerCameraComponent::processQueryLimiter(QD2_EventQueryCameraLimiter* query)
{
    const auto* tpl = getTemplateAs<QD2_PlatformerCameraComponent_Template>();
    CameraModifierComponent* zone = getCameraModifier(true);
    if (query == nullptr || tpl == nullptr || zone == nullptr)
        return;
    QD2_CameraLimiterData& data = query->m_data;
    const bool lead = m_manager != nullptr && m_manager->hasLeadCameraSubject();
    data.m_thirdValue = lead ? tpl->m_leadThirdValue : tpl->m_thirdValue;
    data.setConstraint(zone);
    if (Actor* zoneActor = zone->getActor())
        zoneActor->onEvent(query);
    if (query->m_answered)
        return;
    const Vec2d direction = zone->getModifierUpdate().m_direction;
    const f32 cx = direction.x;
    const f32 sy = direction.y;
    data.m_limitsEnabled = tpl->m_limitsEnabled;
    if (tpl->m_limitsEnabled)
    {
        data.m_limitMargins.m_left = data.m_limitMargins.m_right = tpl->m_limitMargin;
        data.m_limitMargins.m_top = data.m_limitMargins.m_bottom = tpl->m_limitMargin;
        data.m_limitSides[0] = cx > 0.5f;
        data.m_limitSides[1] = cx < -0.5f;
        data.m_limitSides[2] = data.m_limitSides[3] = false;
        data.m_limitOptionA = tpl->m_limitOptionA;
        data.m_limitValue = tpl->m_limitValue;
        data.m_limitOptionB = tpl->m_limitOptionB;
    }
    const bool enabled = lead ? tpl->m_leadSecondMarginsEnabled : tpl->m_secondMarginsEnabled;
    const f32 d = lead ? tpl->m_leadSecondMargin : tpl->m_secondMargin;
    data.m_secondMarginsEnabled = enabled;
    if (enabled)
    {
        data.m_secondMargins.m_left = cx > 0.5f ? d : 100.0f;
        data.m_secondMargins.m_right = cx < -0.5f ? d : 100.0f;
        data.m_secondMargins.m_top = sy < -0.5f ? d : 100.0f;
        data.m_secondMargins.m_bottom = sy > 0.5f ? d : 100.0f;
        data.m_secondValue = tpl->m_secondValue;
    }
    data.m_finalOption = tpl->m_finalOption;
    query->m_answered = true;
}
} // namespace ZOR
