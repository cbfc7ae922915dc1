#pragma once

#include "core/container/vector.h"
#include "core/types.h"

#include <initializer_list>

// The global event registry: managers and other long-lived objects register
// here per event class id and receive every broadcast event of that class or
// of a class derived from it. One entry per class id, in order of creation;
// entries are never removed (an entry may become empty). Used on the main
// thread only; no locks.
//
// Listeners may register and unregister (themselves or others) while a
// broadcast runs. A broadcast takes the number of entries when it starts and
// the number of listeners of an entry when it reaches it, so listeners added
// meanwhile are not called for that event. A listener removed during a
// broadcast leaves an empty (null) slot behind, so that the listeners after it
// keep their places and none is skipped; the slots are closed up, in order,
// when the outermost broadcast ends. A removed listener is never called.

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
    // the end when absent), unless it is already there. No class-hierarchy
    // processing: an entry for a base class simply receives its subclasses.
    // A null listener is held like any other and skipped by broadcasts.
    void registerEvent(u32 classId, IEventListener* listener);
    // Removes the listener from the entry of this class id, keeping the order
    // of the others; the entry stays, even when empty. Unknown ids or
    // listeners change nothing.
    void unregisterEvent(u32 classId, IEventListener* listener);
    // Registers the listener for each of the class ids, or unregisters it.
    void setListening(std::initializer_list<u32> classIds, IEventListener* listener, bool listen)
    {
        for (u32 classId : classIds)
        {
            if (listen)
                registerEvent(classId, listener);
            else
                unregisterEvent(classId, listener);
        }
    }
    // Every entry, in order, whose class the event accepts (its own class or a
    // base) hands it to each of its listeners, in order.
    void broadcastEvent(Event* event);
    // Empties the registry (shutdown).
    void clearRegisteredEvents() { m_registeredEvents.clear(); }

    // Whether the listener is registered for exactly this class id.
    bool isEventRegistered(u32 classId, const IEventListener* listener) const;

    u32 getRegisteredEventCount() const { return m_registeredEvents.size(); }
    const RegisteredEvent& getRegisteredEvent(u32 index) const { return m_registeredEvents[index]; }
    // True while a broadcast runs.
    bool isBroadcasting() const { return m_broadcastDepth != 0; }

private:
    // Index of the entry of the class id, or the number of entries.
    u32 findEntry(u32 classId) const;
    // Closes up the slots left by listeners removed during a broadcast.
    void compactListeners();

    vector<RegisteredEvent, MemoryId::mId_Vector> m_registeredEvents;
    u32 m_broadcastDepth = 0;
    bool m_hasRemovedSlots = false;
};
} // namespace ZOR
