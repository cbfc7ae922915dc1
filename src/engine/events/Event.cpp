#include "engine/events/Event.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void Event::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // The base part: the sender travels with cooked data and with runtime
    // archives (clones, reinit data), never with checkpoints.
    serializer->OpenGroupSuper("Event");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Data))
        serializer->Serialize(nullptr, m_sender);
    serializer->endMeetsConditionFlags();
    serializer->CloseGroupSuper("Event");
}
} // namespace ZOR
