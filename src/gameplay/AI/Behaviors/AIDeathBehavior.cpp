#include "gameplay/AI/Behaviors/AIDeathBehavior.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void AIDeathBehavior_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIPlayActionsBehavior_Template");
    AIPlayActionsBehavior_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIPlayActionsBehavior_Template");
    serializer->Serialize("pauseAIAtEnd", m_pauseAIAtEnd);
    serializer->Serialize("pauseActorAtEnd", m_pauseActorAtEnd);
    serializer->Serialize("destroyActorAtEnd", m_destroyActorAtEnd);
    serializer->Serialize("disablePhysics", m_disablePhysics);
    serializer->Serialize("clearWeight", m_clearWeight);
}

void AIDeathBehavior::onActivate()
{
    AIPlayActionsBehavior::onActivate();
    const AIDeathBehavior_Template* tpl = getTemplateAs<AIDeathBehavior_Template>();
    StickToPolylinePhysComponent* physics =
        m_actor != nullptr ? m_actor->GetComponent<StickToPolylinePhysComponent>() : nullptr;
    if (tpl == nullptr || physics == nullptr)
        return;
    if (tpl->m_disablePhysics)
    {
        physics->setFlag(StickToPolylinePhysComponent::Flag_CollisionEnabled, false);
        physics->setDisabled(true, true, true);
    }
    if (tpl->m_clearWeight)
        physics->m_weightMultiplier = 0.0f;
}

void AIDeathBehavior::onActionFinished()
{
    AIPlayActionsBehavior::onActionFinished();
    const AIDeathBehavior_Template* tpl = getTemplateAs<AIDeathBehavior_Template>();
    if (!isAtEnd() || tpl == nullptr)
        return;
    if (tpl->m_pauseAIAtEnd && m_aiComponent != nullptr)
        m_aiComponent->setPaused(true);
    if (m_actor == nullptr)
        return;
    if (tpl->m_pauseActorAtEnd)
        m_actor->setIsRunning(false);
    if (tpl->m_destroyActorAtEnd)
    {
        if (m_actor->hasStatus(Pickable::Status_LevelData))
            m_actor->setIsRunning(false);
        else
            m_actor->requestDestruction();
    }
}
} // namespace ZOR
