#include "gameplay/AI/EventDelayHandler.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"

#include <utility>

namespace ZOR
{
EventDelayHandler* EventDelayHandler::s_instance = nullptr;

namespace
{
constexpr f32 MinQueuedDelay = 0.00001f;

void retireEvents(vector<EventDelayHandler::DelayedEvent, MemoryId::mId_Vector>& events,
                  vector<Event*, MemoryId::mId_Vector>* retired)
{
    for (EventDelayHandler::DelayedEvent& delayed : events)
    {
        if (retired != nullptr)
            retired->push_back(delayed.m_event);
        else
            delete delayed.m_event;
    }
    events.clear();
}
} // namespace

EventDelayHandler::EventDelayHandler()
{
    m_active.reserve(10);
    m_incoming.reserve(10);
}

EventDelayHandler::~EventDelayHandler()
{
    reset();
}

void EventDelayHandler::create()
{
    s_instance = new (MemoryId::mId_System) EventDelayHandler();
}

void EventDelayHandler::destroy()
{
    if (s_instance == nullptr)
        return;
    delete s_instance;
    s_instance = nullptr;
}

void EventDelayHandler::reset()
{
    vector<Event*, MemoryId::mId_Vector>* retired = m_updating ? &m_retired : nullptr;
    retireEvents(m_active, retired);
    retireEvents(m_incoming, retired);
}

void EventDelayHandler::queue(Event* event, ReceiverList& receivers)
{
    if (event == nullptr || receivers.empty())
        return;
    Event* copy = cloneEvent(event);
    if (copy == nullptr)
    {
        ZOR_LOG_ERROR("EventDelayHandler: no copy of the delayed event, %u receivers not served", receivers.size());
        return;
    }
    DelayedEvent delayed;
    delayed.m_event = copy;
    delayed.m_receivers = std::move(receivers);
    m_incoming.push_back(std::move(delayed));
}

// Select(entry, delay&) answers whether the entry is a receiver and, for a
// delayed one, sets delay above 0.
template <typename Select>
void EventDelayHandler::sendToLinks(const LinkComponent* link, Event* event, Select&& select)
{
    if (link == nullptr || link->getActor() == nullptr)
        return;
    ReceiverList receivers;
    const LinkComponent::ChildList& children = link->getChildren();
    // A child's handling may change the list: indices against its size.
    for (u32 i = 0; i < children.size(); ++i)
    {
        f32 delay = 0.0f;
        if (!select(children[i], delay))
            continue;
        Pickable* child = SceneObjectPathUtils::getObjectFromRelativePath(link->getActor(), children[i].m_path);
        if (child == nullptr)
            continue;
        if (delay <= 0.0f)
            child->onEvent(event);
        else
            receivers.push_back({child->getRef(), delay});
    }
    queue(event, receivers);
}

void EventDelayHandler::sendEventToChildren(const LinkComponent* link, Event* event, bool untaggedOnly, bool immediate)
{
    const StringID delayTag(LinkComponent::DelayTagId);
    sendToLinks(link, event,
                [&](const LinkComponent::ChildEntry& entry, f32& delay)
                {
                    const bool hasDelay = entry.getTagValue(delayTag, delay);
                    if (untaggedOnly && !hasDelay && !entry.m_tags.empty())
                        return false;
                    if (immediate || !hasDelay)
                        delay = 0.0f;
                    return true;
                });
}

void EventDelayHandler::sendEventToChildren(const LinkComponent* link, Event* event, const StringID& tag,
                                            bool immediate)
{
    const StringID delayTag(LinkComponent::DelayTagId);
    sendToLinks(link, event,
                [&](const LinkComponent::ChildEntry& entry, f32& delay)
                {
                    if (!entry.hasTag(tag))
                        return false;
                    if (!entry.getTagValue(delayTag, delay) || immediate)
                        delay = 0.0f;
                    return true;
                });
}

void EventDelayHandler::sendEventToChildren(const LinkComponent* link, Event* event, const StringID& tag, f32 delay)
{
    const f32 queuedDelay = delay > MinQueuedDelay ? delay : 0.0f;
    sendToLinks(link, event,
                [&](const LinkComponent::ChildEntry& entry, f32& childDelay)
                {
                    childDelay = queuedDelay;
                    return entry.hasTag(tag);
                });
}

void EventDelayHandler::sendEvent(Actor* receiver, Event* event, f32 delay)
{
    if (receiver == nullptr || event == nullptr)
        return;
    if (delay <= 0.0f)
    {
        receiver->onEvent(event);
        return;
    }
    ReceiverList receivers;
    receivers.push_back({receiver->getRef(), delay});
    queue(event, receivers);
}

void EventDelayHandler::update(f32 dt)
{
    ++m_updateCount;
    m_updating = true;
    for (DelayedEvent& delayed : m_incoming)
        m_active.push_back(std::move(delayed));
    m_incoming.clear();

    // A receiver's handling may send again (into the incoming queue) or
    // reset the handler: the active queue is re-checked after each delivery.
    u32 index = 0;
    while (index < m_active.size())
    {
        m_active[index].m_elapsed += dt;
        u32 r = 0;
        while (index < m_active.size() && r < m_active[index].m_receivers.size())
        {
            DelayedEvent& delayed = m_active[index];
            if (!(delayed.m_receivers[r].m_delay < delayed.m_elapsed))
            {
                ++r;
                continue;
            }
            const ObjectRef receiver = delayed.m_receivers[r].m_receiver;
            delayed.m_receivers.erase(delayed.m_receivers.begin() + r);
            BaseObject* object = receiver.getObject();
            if (object != nullptr && object->IsClassCRC(Pickable::GetClassCRCStatic()))
                static_cast<Pickable*>(object)->onEvent(delayed.m_event);
        }
        if (index >= m_active.size())
            break;
        if (m_active[index].m_receivers.empty())
        {
            delete m_active[index].m_event;
            m_active.erase(m_active.begin() + index);
        }
        else
            ++index;
    }
    m_updating = false;
    for (Event* event : m_retired)
        delete event;
    m_retired.clear();
}
} // namespace ZOR
