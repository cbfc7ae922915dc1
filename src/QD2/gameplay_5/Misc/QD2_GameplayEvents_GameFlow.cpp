#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventLaunchCredits::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_flag);
}

void QD2_EventLoadMap::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_mapPath);
}
} // namespace ZOR
