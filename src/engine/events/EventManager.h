#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The global event registry: listeners registered per event class id receive
// every broadcast event of that class or of a class derived from it.

namespace ZOR
{
class Event;
class IEventListener;

class EventManager
{
public:
    struct RegisteredEvent
    {
        u32 classId = 0;
        vector<IEventListener*, MemoryId::mId_Vector> listeners;
    };

    EventManager() = default;
    ~EventManager() = default;

    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Appends the listener to the entry of exactly this class id (created at
    // the end when absent), unless it is already there.
    void registerEvent(u32 classId, IEventListener* listener);
    // Erases the listener from the entry of this class id, keeping the order
    // of the others; the entry stays, even when empty.
    void unregisterEvent(u32 classId, IEventListener* listener);
    // Every entry, in order, whose class the event accepts (its own class or a
    // base) hands it to each of its non-null listeners, in order.
    void broadcastEvent(Event* event);
    // Empties the registry (shutdown).
    void clearRegisteredEvents() { m_registeredEvents.clear(); }

    u32 getRegisteredEventCount() const { return m_registeredEvents.size(); }
    const RegisteredEvent& getRegisteredEvent(u32 index) const { return m_registeredEvents[index]; }

private:
    RegisteredEvent* findEntry(u32 classId);

    vector<RegisteredEvent, MemoryId::mId_Vector> m_registeredEvents;
};
} // namespace ZOR
