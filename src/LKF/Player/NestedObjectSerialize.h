#pragma once

#include "core/serializer/CSerializerObject.h"

// A member object written in place inside a template (a state list, a
// curve): its descriptor when the serializer describes layouts, otherwise
// an unnamed group around the object's own fields.

namespace ZOR
{
template <typename T>
void serializeNestedObject(CSerializerObject* serializer, const char* name, const char* className, T& object, u32 flags)
{
    if (serializer->IamDescriptor())
    {
        serializer->SerializeObjectDesc(name, className, false, false);
        return;
    }
    serializer->OpenGroup(nullptr);
    object.Serialize(serializer, flags);
    serializer->CloseGroup();
}
} // namespace ZOR
