#pragma once

#include "core/types.h"

// The object steps shared by every serializable type, and the macros that
// declare them. Kept free of the serializer's definition so that any header
// can declare a Serialize member with a forward declaration only.
//
// Object steps (what every Serialize does around its SerializeImpl):
//  1. a writing serializer whose count-next-object flag is set clears it and
//     adds the type's size in memory, aligned to the type's alignment, to its
//     memory count (the root of a load-in-place pass);
//  2. serializers that record sizes (kind bit 0x08) store a u32 "sizeof";
//  3. OpenGroup(null, 0); nothing more when it refuses;
//  4. SerializeImpl;
//  5. CloseGroup.
// Plain structures serialized as members wrap the same steps in
// OpenGroupSubclass / CloseGroupSubclass and call a non-virtual SerializeImpl.

namespace ZOR
{
class CSerializerObject;

// Steps 1 to 3; returns whether the fields are to be visited.
[[nodiscard]] bool serializerOpenObject(CSerializerObject* serializer, u32 size, u32 alignment);
// Step 5.
void serializerCloseObject(CSerializerObject* serializer);
// The subclass group around the steps of a plain structure.
void serializerOpenStruct(CSerializerObject* serializer);
void serializerCloseStruct(CSerializerObject* serializer);

// The five steps for an object of the class C, reached through object (for
// classes with identity, their IRTTIObject: SerializeImpl is then virtual).
template <typename C, typename O>
inline void serializeObjectSteps(O* object, CSerializerObject* serializer, u32 flags)
{
    if (serializerOpenObject(serializer, static_cast<u32>(sizeof(C)), static_cast<u32>(alignof(C))))
    {
        object->SerializeImpl(serializer, flags);
        serializerCloseObject(serializer);
    }
}
} // namespace ZOR

// In the body of a plain (non-polymorphic) structure serialized as a member:
// declares Serialize (object steps, defined inline) and SerializeImpl (the
// structure's fields in declaration order, defined by the structure), and
// getObjName (names are not kept: null).
#define ZOR_DECLARE_SERIALIZE_STRUCT(ClassName)                                                                        \
public:                                                                                                                \
    void Serialize(::ZOR::CSerializerObject* serializer, ::ZOR::u32 flags)                                             \
    {                                                                                                                  \
        ::ZOR::serializerOpenStruct(serializer);                                                                       \
        ::ZOR::serializeObjectSteps<ClassName>(this, serializer, flags);                                               \
        ::ZOR::serializerCloseStruct(serializer);                                                                      \
    }                                                                                                                  \
    void SerializeImpl(::ZOR::CSerializerObject* serializer, ::ZOR::u32 flags);                                        \
    static const char* getObjName()                                                                                    \
    {                                                                                                                  \
        return nullptr;                                                                                                \
    }
