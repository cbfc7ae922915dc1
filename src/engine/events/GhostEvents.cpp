#include "engine/events/GhostEvents.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void EventGhostTrigger::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_triggerValue);
}

void EventGhostHitTrigger::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // The whole trigger payload (sender, activated, activator) inside the
    // base's super-group, then the two options.
    serializer->OpenGroupSuper("EventTrigger");
    EventTrigger::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("EventTrigger");
    serializer->Serialize(nullptr, m_firstOption);
    serializer->Serialize(nullptr, m_secondOption);
}
} // namespace ZOR
