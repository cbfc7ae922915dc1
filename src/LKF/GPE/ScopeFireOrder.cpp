#include "LKF/GPE/ScopeFireOrder.h"

#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void LKF_ScopeFireOrder::onFinalizeLoad()
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void LKF_ScopeFireOrder::onStartDestroy(bool)
{
    if (m_actor == nullptr)
        return;
    m_actor->unregisterEvent(EventActivate::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(EventTrigger::GetClassCRCStatic(), this);
}

void LKF_ScopeFireOrder::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
        activateScope(true);
    else if (const auto* trigger = event->DynamicCast<EventTrigger>(EventTrigger::GetClassCRCStatic()))
        activateScope(trigger->getActivated());
}

void LKF_ScopeFireOrder::activateScope(bool on)
{
    m_scopeActive = on;
}
} // namespace ZOR
