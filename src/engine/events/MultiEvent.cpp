#include "engine/events/MultiEvent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/events/EventFactory.h"

namespace ZOR
{
MultiEvent::~MultiEvent()
{
    clearEvents();
}

bool MultiEvent::addEvent(Event* event)
{
    return m_events.push_back(event);
}

void MultiEvent::clearEvents()
{
    const u32 count = m_events.size();
    for (u32 i = 0; i < count; ++i)
        delete m_events[i];
    m_events.clear();
}

void MultiEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    // The elements are created by class id from the event factory (the
    // serializer's default factory when there is none).
    serializer->Serialize(nullptr, m_events, getEventFactory(), flags);
}
} // namespace ZOR
