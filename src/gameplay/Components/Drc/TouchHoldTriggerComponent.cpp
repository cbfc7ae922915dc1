#include "gameplay/Components/Drc/TouchHoldTriggerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
ActorComponent* TouchHoldTriggerComponent_Template::createComponent() const
{
    return TouchHoldTriggerComponent::CreateNewObjectStatic();
}

u32 TouchHoldTriggerComponent_Template::getComponentClassCRC() const
{
    return TouchHoldTriggerComponent::GetClassCRCStatic();
}

void TouchHoldTriggerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("holdOnSwipe", m_holdOnSwipe);
    serializer->Serialize("holdInput", m_holdInput);
    serializer->Serialize("strongResponse", m_strongResponse);
    serializer->Serialize("noResponse", m_noResponse);
}

void TouchHoldTriggerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        if (serializer->OpenGroup("onHoldEvent"))
        {
            m_onHoldEvent.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        if (serializer->OpenGroup("onReleaseEvent"))
        {
            m_onReleaseEvent.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        serializer->Serialize("holdDuration", m_holdDuration);
    }
    serializer->endMeetsConditionFlags();
}

void TouchHoldTriggerComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventDRCTapped::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDRCSwiped::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDRCSwipeEnd::GetClassCRCStatic(), this);
    m_onHoldEvent.init(m_actor, true);
    m_onReleaseEvent.init(m_actor, true);
    m_state = State_Released;
}

void TouchHoldTriggerComponent::Update(f32 dt)
{
    updateState(dt);
}

u32 TouchHoldTriggerComponent::response() const
{
    return getTemplate()->m_strongResponse ? TouchHoldTriggerComponent_Template::StrongResponse
                                           : TouchHoldTriggerComponent_Template::Response;
}

void TouchHoldTriggerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || getTemplate() == nullptr)
        return;
    if (EventDRCTapped* tap = event->DynamicCast<EventDRCTapped>(EventDRCTapped::GetClassCRCStatic()))
    {
        changeState(State_Held);
        if (!getTemplate()->m_noResponse)
            tap->setResult(response());
    }
    else if (EventDRCSwiped* swipe = event->DynamicCast<EventDRCSwiped>(EventDRCSwiped::GetClassCRCStatic()))
    {
        if (!swipe->getStartedInside())
            return;
        if (getTemplate()->m_holdOnSwipe)
            changeState(State_Held);
        if (m_state == State_Held && !getTemplate()->m_noResponse)
            swipe->setResult(response());
    }
    else if (event->IsClassCRC(EventDRCSwipeEnd::GetClassCRCStatic()))
    {
        changeState(State_Released);
    }
}

void TouchHoldTriggerComponent::changeState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == State_Held)
    {
        m_holdTime = 0.0f;
        if (m_holdDuration == 0.0f)
            m_onHoldEvent.sendEvent(m_actor, false);
        setInput(true);
        if (m_actor != nullptr)
        {
            EventTutoSuccess success;
            success.setSender(m_actor->getRef());
            m_actor->onEvent(&success);
        }
    }
    else
    {
        m_onReleaseEvent.sendEvent(m_actor, false);
        setInput(false);
    }
}

void TouchHoldTriggerComponent::updateState(f32 dt)
{
    if (m_state != State_Held)
        return;
    const f32 before = m_holdTime;
    m_holdTime = before + dt;
    if (before < m_holdDuration && m_holdDuration <= m_holdTime)
        m_onHoldEvent.sendEvent(m_actor, false);
}

void TouchHoldTriggerComponent::setInput(bool held)
{
    const StringID& input = getTemplate()->m_holdInput;
    if (m_actor == nullptr || input.getId() == StringID::InvalidId)
        return;
    EventSetUintInput event;
    event.setSender(m_actor->getRef());
    event.setInputId(input);
    event.setValue(held ? 1u : 0u);
    m_actor->onEvent(&event);
}
} // namespace ZOR
