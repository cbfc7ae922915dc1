#pragma once

#include "core/container/vector.h"
#include "engine/events/Event.h"

// A list of events delivered together: a placed object receiving it hands
// each element, in list order, to its own onEvent, then goes on with the
// MultiEvent itself. The MultiEvent owns its elements.

namespace ZOR
{
class MultiEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(MultiEvent, Event, 0x7D0F222Fu)
    ZOR_DECLARE_SERIALIZE()

public:
    using EventList = vector<Event*, MemoryId::mId_Vector>;

    MultiEvent() = default;
    // Deletes every non-null element.
    ~MultiEvent() override;

    MultiEvent(const MultiEvent&) = delete;
    MultiEvent& operator=(const MultiEvent&) = delete;

    const EventList& getEvents() const { return m_events; }
    u32 getEventCount() const { return m_events.size(); }
    Event* getEvent(u32 index) const { return index < m_events.size() ? m_events[index] : nullptr; }
    // Takes ownership of the event (deleted with the list); false when the
    // list cannot grow (the event is then not taken).
    bool addEvent(Event* event);
    // Deletes every element and empties the list.
    void clearEvents();

private:
    EventList m_events;
};
} // namespace ZOR
