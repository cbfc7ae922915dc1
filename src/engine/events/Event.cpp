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

void Event::serializeEnumValue(CSerializerObject* serializer, i32& value, i32 valueCount)
{
    serializer->SerializeEnumBegin(nullptr, value);
    if (serializer->IamDescriptor())
    {
        for (i32 listed = 0; listed < valueCount; ++listed)
            serializer->SerializeEnumVar(listed, "");
    }
    serializer->SerializeEnumEnd();
}
} // namespace ZOR
