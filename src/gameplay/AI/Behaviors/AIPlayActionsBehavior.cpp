#include "gameplay/AI/Behaviors/AIPlayActionsBehavior.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/Actions/AIAction.h"

namespace ZOR
{
AIPlayActionsBehavior_Template::~AIPlayActionsBehavior_Template()
{
    for (AIAction_Template*& action : m_actions)
    {
        delete action;
        action = nullptr;
    }
}

void AIPlayActionsBehavior_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateAIBehavior");
    TemplateAIBehavior::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateAIBehavior");
    serializer->Serialize("actions", m_actions, getAIActionTemplateFactory(), flags);
    serializer->Serialize("resetAnimBetweenActions", m_resetAnimBetweenActions);
}

void AIPlayActionsBehavior::onActorLoaded(Pickable::HotReloadType)
{
    const AIPlayActionsBehavior_Template* tpl = getTemplateAs<AIPlayActionsBehavior_Template>();
    if (tpl == nullptr)
        return;
    for (const AIAction_Template* actionTemplate : tpl->m_actions)
        createAiAction(actionTemplate);
}

void AIPlayActionsBehavior::onActivate()
{
    m_actionIndex = 0;
    if (m_animLightComponent != nullptr)
        m_animLightComponent->resetCurTime(false);
    // A behaviour without actions starts nothing.
    if (!m_actions.empty())
        setAction(m_actions[0], false);
}

void AIPlayActionsBehavior::onActionFinished()
{
    m_actionIndex += 1;
    if (m_actionIndex < m_actions.size())
    {
        const AIPlayActionsBehavior_Template* tpl = getTemplateAs<AIPlayActionsBehavior_Template>();
        if (m_animLightComponent != nullptr && tpl != nullptr && tpl->m_resetAnimBetweenActions)
            m_animLightComponent->resetCurTime(false);
        setAction(m_actions[m_actionIndex], false);
        return;
    }
    finishBehavior();
}

void AIPlayActionsBehavior::onEvent(Event* event)
{
    AIBehavior::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventReset::GetClassCRCStatic()))
        m_actionIndex = 0;
}
} // namespace ZOR
