#include "engine/events/CollisionEvents.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void EventDisableCollision::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_disable);
}
} // namespace ZOR
