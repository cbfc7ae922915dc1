#include "engine/events/EventManager.h"

#include "engine/events/Event.h"
#include "engine/events/IEventListener.h"

namespace ZOR
{
EventManager::RegisteredEvent* EventManager::findEntry(u32 classId)
{
    for (u32 i = 0; i < m_registeredEvents.size(); ++i)
    {
        if (m_registeredEvents[i].classId == classId)
            return &m_registeredEvents[i];
    }
    return nullptr;
}

void EventManager::registerEvent(u32 classId, IEventListener* listener)
{
    RegisteredEvent* entry = findEntry(classId);
    if (!entry)
    {
        RegisteredEvent created;
        created.classId = classId;
        if (!m_registeredEvents.push_back(created))
            return;
        entry = &m_registeredEvents.back();
    }
    if (entry->listeners.find(listener) >= entry->listeners.size())
        entry->listeners.push_back(listener);
}

void EventManager::unregisterEvent(u32 classId, IEventListener* listener)
{
    RegisteredEvent* entry = findEntry(classId);
    if (!entry)
        return;
    const u32 index = entry->listeners.find(listener);
    if (index < entry->listeners.size())
        entry->listeners.erase(entry->listeners.begin() + index);
}

void EventManager::broadcastEvent(Event* event)
{
    if (!event)
        return;
    // The counts are taken when the walk reaches them, so listeners added
    // during the dispatch are not called for this event. Entries and listeners
    // are read by index against the current sizes on every step: a listener
    // that unregisters itself or another during the walk never makes the walk
    // read past the end or call a removed listener.
    const u32 entryCount = m_registeredEvents.size();
    for (u32 e = 0; e < entryCount && e < m_registeredEvents.size(); ++e)
    {
        if (!event->IsClassCRC(m_registeredEvents[e].classId))
            continue;
        const u32 listenerCount = m_registeredEvents[e].listeners.size();
        for (u32 l = 0; l < listenerCount && l < m_registeredEvents[e].listeners.size(); ++l)
        {
            IEventListener* listener = m_registeredEvents[e].listeners[l];
            if (listener)
                listener->onEvent(event);
        }
    }
}
} // namespace ZOR
