#include "gameplay/Components/Trigger/AnimMarkerTriggerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/EventFactory.h"

namespace ZOR
{
void MarkerEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("marker", m_marker);
    serializer->SerializeObject("event", m_event, getEventFactory(), flags);
}

AnimMarkerTriggerComponent_Template::~AnimMarkerTriggerComponent_Template()
{
    for (MarkerEvent& entry : m_markerEvents)
    {
        delete entry.m_event;
        entry.m_event = nullptr;
    }
}

void AnimMarkerTriggerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TriggerComponent_Template");
    TriggerComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TriggerComponent_Template");
    serializer->Serialize("markerEvents", m_markerEvents, flags);
}

AnimMarkerTriggerComponent::~AnimMarkerTriggerComponent()
{
    for (Event* event : m_markerEvents)
        delete event;
}

void AnimMarkerTriggerComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    TriggerComponent::onActorLoaded(hotReload);
    for (Event* event : m_markerEvents)
        delete event;
    m_markerEvents.resize(0);
    const auto* tpl = getTemplateAs<AnimMarkerTriggerComponent_Template>();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    for (const MarkerEvent& entry : tpl->m_markerEvents)
    {
        if (!entry.m_marker.isValid() || entry.m_event == nullptr)
            continue;
        if (Event* copy = cloneEvent(entry.m_event))
            m_markerEvents.push_back(copy);
    }
    m_actor->registerEvent(AnimGameplayEvent::GetClassCRCStatic(), this);
}

void AnimMarkerTriggerComponent::onEvent(Event* event)
{
    TriggerComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr || !event->IsClassCRC(AnimGameplayEvent::GetClassCRCStatic()))
        return;
    const auto* tpl = getTemplateAs<AnimMarkerTriggerComponent_Template>();
    const StringID marker = static_cast<AnimGameplayEvent*>(event)->m_name;
    // The copies follow the usable template entries in order.
    u32 copy = 0;
    for (const MarkerEvent& entry : tpl->m_markerEvents)
    {
        if (!entry.m_marker.isValid() || entry.m_event == nullptr)
            continue;
        if (copy >= m_markerEvents.size())
            break;
        Event* own = m_markerEvents[copy++];
        if (entry.m_marker == marker)
            deliver(own, ActorRef(m_actor->getRef()), false);
    }
}
} // namespace ZOR
