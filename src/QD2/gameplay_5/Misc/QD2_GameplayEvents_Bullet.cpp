#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Bullet.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventFlyingPlatformDrived::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_driven);
}

void QD2_EventDelayKill::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_delay);
}
} // namespace ZOR
