#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Node.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Frame.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventNodeReached::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<EventTrigger>(*this, serializer, flags);
    serializer->Serialize(nullptr, m_option1);
    serializer->Serialize(nullptr, m_option2);
    serializer->Serialize(nullptr, m_value1);
    serializer->Serialize(nullptr, m_vector);
    serializer->Serialize(nullptr, m_value2);
    serializer->Serialize(nullptr, m_value3);
    m_margin1.Serialize(serializer, flags);
    m_margin2.Serialize(serializer, flags);
}

void QD2_EventSetInitialNode::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_option1);
    serializer->Serialize(nullptr, m_option2);
}

void QD2_EventQueryProjectileRewardAvailable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_available);
}
} // namespace ZOR
