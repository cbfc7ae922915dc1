#pragma once

#include "engine/picking/Pickable.h"

// A meta-frieze: a placed object that groups friezes. Scenes list, own and
// serialize meta-friezes beside their friezes; its cooked fields are those
// of every placed object.

namespace ZOR
{
class MetaFrieze : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(MetaFrieze, Pickable, 0xA2E15233u)

public:
    // Object kind of meta-friezes.
    static constexpr u32 MetaFriezeObjectKind = 3;

    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_MetaFrieze;

    MetaFrieze() { setObjectKind(MetaFriezeObjectKind); }
};
} // namespace ZOR
