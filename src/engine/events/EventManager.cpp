#include "engine/events/EventManager.h"

#include "engine/events/Event.h"
#include "engine/events/IEventListener.h"

namespace ZOR
{
u32 EventManager::findEntry(u32 classId) const
{
    const u32 count = m_registeredEvents.size();
    for (u32 i = 0; i < count; ++i)
    {
        if (m_registeredEvents[i].classId == classId)
            return i;
    }
    return count;
}

void EventManager::registerEvent(u32 classId, IEventListener* listener)
{
    u32 index = findEntry(classId);
    if (index == m_registeredEvents.size())
    {
        RegisteredEvent* created = m_registeredEvents.emplace_back();
        if (!created)
            return;
        created->classId = classId;
    }
    auto& listeners = m_registeredEvents[index].listeners;
    if (listeners.find(listener) >= listeners.size())
        listeners.push_back(listener);
}

void EventManager::unregisterEvent(u32 classId, IEventListener* listener)
{
    const u32 index = findEntry(classId);
    if (index == m_registeredEvents.size())
        return;
    auto& listeners = m_registeredEvents[index].listeners;
    const u32 position = listeners.find(listener);
    if (position >= listeners.size())
        return;
    if (m_broadcastDepth != 0)
    {
        // A broadcast is walking the arrays by index: erasing would shift the
        // listeners after this one under it and make it skip one. The slot
        // is emptied now and closed up when the broadcast ends.
        listeners[position] = nullptr;
        m_hasRemovedSlots = true;
        return;
    }
    listeners.erase(listeners.begin() + position);
}

bool EventManager::isEventRegistered(u32 classId, const IEventListener* listener) const
{
    const u32 index = findEntry(classId);
    if (index == m_registeredEvents.size() || !listener)
        return false;
    const auto& listeners = m_registeredEvents[index].listeners;
    return listeners.find(const_cast<IEventListener*>(listener)) < listeners.size();
}

void EventManager::broadcastEvent(Event* event)
{
    if (!event)
        return;
    ++m_broadcastDepth;
    // Listeners run arbitrary code (registering, unregistering, broadcasting
    // again, clearing the registry): every step reads the registry and the
    // listener array again by index and checks the current sizes; no pointer
    // or reference into them is kept across a call.
    const u32 entryCount = m_registeredEvents.size();
    for (u32 e = 0; e < entryCount && e < m_registeredEvents.size(); ++e)
    {
        if (!event->IsClassCRC(m_registeredEvents[e].classId))
            continue;
        const u32 listenerCount = m_registeredEvents[e].listeners.size();
        for (u32 l = 0; l < listenerCount; ++l)
        {
            if (e >= m_registeredEvents.size() || l >= m_registeredEvents[e].listeners.size())
                break;
            IEventListener* listener = m_registeredEvents[e].listeners[l];
            if (listener)
                listener->onEvent(event);
        }
    }
    --m_broadcastDepth;
    if (m_broadcastDepth == 0 && m_hasRemovedSlots)
        compactListeners();
}

void EventManager::compactListeners()
{
    m_hasRemovedSlots = false;
    const u32 entryCount = m_registeredEvents.size();
    for (u32 e = 0; e < entryCount; ++e)
    {
        auto& listeners = m_registeredEvents[e].listeners;
        u32 kept = 0;
        const u32 count = listeners.size();
        for (u32 l = 0; l < count; ++l)
        {
            if (listeners[l])
                listeners[kept++] = listeners[l];
        }
        if (kept != count)
            listeners.resize(kept);
    }
}
} // namespace ZOR
