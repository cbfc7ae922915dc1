#include "LKF/Activators/ValueSorter.h"

#include "LKF/Activators/OwnedGroupList.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <algorithm>

namespace ZOR
{
void LKF_ValueSorter::EventsListWithLinkTag::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("events", m_events, getEventFactory(), flags);
    serializer->Serialize("linkTag", m_linkTag);
}

void LKF_ValueSorter::EventsListWithLinkTag::sendEvents(LinkComponent& links, const ObjectRef& activator)
{
    for (Event* event : m_events)
    {
        if (event == nullptr)
            continue;
        event->setActivator(activator);
        if (m_linkTag.isValid())
            links.sendEventToChildren(event, m_linkTag);
        else
            links.sendEventToChildren(event, false);
    }
}

void LKF_ValueSorter::EventsListWithLinkTag::setSender(const ObjectRef& sender)
{
    for (Event* event : m_events)
        if (event != nullptr)
            event->setSender(sender);
}

void LKF_ValueSorter::EventsListWithLinkTag::cleanEvents()
{
    deleteOwnedList(m_events);
}

void LKF_ValueSorter::Range::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("low", m_low);
    serializer->Serialize("high", m_high);
    serializeOwnedGroupList(serializer, "enterLists", m_enterLists, flags);
    serializeOwnedGroupList(serializer, "exitLists", m_exitLists, flags);
}

void LKF_ValueSorter::Range::sendEvents(LinkComponent& links, const Lists& lists, const ObjectRef& activator)
{
    for (EventsListWithLinkTag* list : lists)
        list->sendEvents(links, activator);
}

void LKF_ValueSorter::Range::initializeList(const ObjectRef& sender)
{
    for (EventsListWithLinkTag* list : m_enterLists)
        list->setSender(sender);
    for (EventsListWithLinkTag* list : m_exitLists)
        list->setSender(sender);
}

void LKF_ValueSorter::Range::cleanEventList()
{
    deleteOwnedList(m_enterLists);
    deleteOwnedList(m_exitLists);
}

LKF_ValueSorter::~LKF_ValueSorter()
{
    deleteOwnedList(m_ranges);
    deleteOwnedList(m_onNoRangeLists);
    deleteOwnedList(m_onSomeRangeLists);
}

void LKF_ValueSorter::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("minValue", m_minValue);
    serializer->Serialize("maxValue", m_maxValue);
    serializeOwnedGroupList(serializer, "ranges", m_ranges, flags, 16);
    serializeOwnedGroupList(serializer, "onNoRangeLists", m_onNoRangeLists, flags);
    serializeOwnedGroupList(serializer, "onSomeRangeLists", m_onSomeRangeLists, flags);
}

void LKF_ValueSorter::onFinalizeLoad()
{
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    const ObjectRef self = m_actor != nullptr ? m_actor->getRef() : ObjectRef::InvalidRef;
    for (Range* range : m_ranges)
        range->initializeList(self);
    for (EventsListWithLinkTag* list : m_onNoRangeLists)
        list->setSender(self);
    for (EventsListWithLinkTag* list : m_onSomeRangeLists)
        list->setSender(self);
    if (m_actor != nullptr)
        m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
}

void LKF_ValueSorter::onStartDestroy(bool)
{
    m_linkComponent = nullptr;
}

void LKF_ValueSorter::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
        sortInput(static_cast<const EventSetFloatInput*>(event)->getValue(), event->getActivator());
}

void LKF_ValueSorter::sortInput(f32 input, const ObjectRef& activator)
{
    if (m_linkComponent == nullptr)
        return;
    const f32 t = std::clamp(input, 0.0f, 1.0f);
    if (m_ranges.empty())
        return;
    const f32 v = m_minValue + (m_maxValue - m_minValue) * t;
    bool someBefore = false;
    bool someNow = false;
    for (Range* range : m_ranges)
    {
        const bool wasInside = range->m_inside;
        someBefore = someBefore || wasInside;
        if (range->m_low <= v && v <= range->m_high)
        {
            if (!wasInside)
            {
                Range::sendEvents(*m_linkComponent, range->m_enterLists, activator);
                range->m_inside = true;
            }
        }
        else if (wasInside)
        {
            range->m_inside = false;
            Range::sendEvents(*m_linkComponent, range->m_exitLists, activator);
        }
        someNow = someNow || range->m_inside;
    }
    if (someBefore != someNow)
        Range::sendEvents(*m_linkComponent, someNow ? m_onSomeRangeLists : m_onNoRangeLists, activator);
}
} // namespace ZOR
