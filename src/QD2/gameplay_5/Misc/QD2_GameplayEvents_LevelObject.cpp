#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Frame.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventDigEnable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
    serializer->Serialize(nullptr, m_radius);
}

void QD2_EventCharmstubOfferEnd::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_value);
}

void QD2_EventExitZDoor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<QD2_EventEnterZDoor>(*this, serializer, flags);
}
} // namespace ZOR
