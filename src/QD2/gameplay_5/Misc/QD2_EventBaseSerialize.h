#pragma once

#include "core/object/IRTTIObject.h"
#include "core/types.h"
#include "engine/events/Event.h"

// Reused event classes that keep the Serialize and SerializeImpl of Event: they
// carry nothing beyond the sender, and cooked data holds them exactly as a
// plain Event, "sizeof" word included (the size of an Event, not of the
// class). The standard declaration would record the class's own size, so
// these classes declare their identity and creation statics alone and
// serialize through serializeAsPlainEvent.

namespace ZOR
{
class CSerializerObject;

// Event's object steps and payload for an object of objectSize bytes: the
// stored "sizeof" is that of an Event; the memory count of a load-in-place
// pass, whose root this object may be, takes the object's own size so that
// the block holds the whole object.
void serializeAsPlainEvent(Event* event, CSerializerObject* serializer, u32 flags, u32 objectSize,
                           u32 objectAlignment);
} // namespace ZOR

// In the body of such a class, deriving directly from Event.
#define ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(ClassName)                                                               \
    ZOR_DECLARE_CLASS_IDENTITY(ClassName, ::ZOR::Event, ::ZOR::classIdOf(#ClassName))                                  \
    static ClassName* CreateNewObjectStatic()                                                                          \
    {                                                                                                                  \
        return ::ZOR::RTTIDetail::createNew<ClassName>();                                                              \
    }                                                                                                                  \
    static ClassName* CreatePlacementNewObjectStatic(char* memory)                                                     \
    {                                                                                                                  \
        return ::ZOR::RTTIDetail::createPlacementNew<ClassName>(memory);                                               \
    }                                                                                                                  \
    ::ZOR::IRTTIObject* CreateNewObject() const override                                                               \
    {                                                                                                                  \
        return CreateNewObjectStatic();                                                                                \
    }                                                                                                                  \
    void Serialize(::ZOR::CSerializerObject* serializer, ::ZOR::u32 flags) override                                    \
    {                                                                                                                  \
        ::ZOR::serializeAsPlainEvent(this, serializer, flags, static_cast<::ZOR::u32>(sizeof(ClassName)),             \
                                     static_cast<::ZOR::u32>(alignof(ClassName)));                                     \
    }                                                                                                                  \
                                                                                                                       \
public:
