#pragma once

#include "core/serializer/CSerializerObject.h"
#include "core/types.h"

// What the reused event and stim classes share: a class derived from another
// event class with a payload visits the base's fields inside a group named
// after the base (the group writes nothing in the binary forms).

namespace ZOR
{
template <typename Base, typename Derived>
void serializeWithinBaseGroup(Derived& object, CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(Base::GetClassNameStatic());
    object.Base::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(Base::GetClassNameStatic());
}
} // namespace ZOR
