#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void serializeAsPlainEvent(Event* event, CSerializerObject* serializer, u32 flags, u32 objectSize,
                           u32 objectAlignment)
{
    // Count the whole object first: the count ends the count-next-object
    // state, so Event's steps below add nothing more.
    if (!serializer->isReading() && serializer->getCountNextObject())
        serializer->countMemory(objectAlignment, 1, objectSize);
    if (serializerOpenObject(serializer, static_cast<u32>(sizeof(Event)), static_cast<u32>(alignof(Event))))
    {
        event->SerializeImpl(serializer, flags);
        serializerCloseObject(serializer);
    }
}
} // namespace ZOR
