#include "engine/sequenceplayer/SequencePlayerComponent.h"

#include "engine/actors/Actor.h"
#include "engine/sequenceplayer/EventSequenceControl.h"

namespace ZOR
{
void SequencePlayerComponent::onActorLoaded(Pickable::HotReloadType type)
{
    ActorComponent::onActorLoaded(type);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventSequenceControl::GetClassCRCStatic(), this);
}

void SequencePlayerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventSequenceControl::GetClassCRCStatic()))
        return;
    switch (static_cast<const EventSequenceControl*>(event)->getCommand())
    {
    case EventSequenceControl::Command_Stop:
        m_state = State_Stopped;
        break;
    case EventSequenceControl::Command_Play:
        m_state = State_Playing;
        break;
    case EventSequenceControl::Command_ChangeState:
        m_state = State_Paused;
        break;
    }
}
} // namespace ZOR
