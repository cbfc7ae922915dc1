#pragma once

#include "core/object/BaseObject.h"
#include "core/types.h"

// A poly-line of the physics world. Scene files may name it by class id, so
// the base object factory can create it; it is not a placed object (not a
// Pickable) and carries no cooked fields of its own here.

namespace ZOR
{
class PolyLine : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(PolyLine, BaseObject, 0x732A7AA3u)

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    PolyLine() = default;
};
} // namespace ZOR
