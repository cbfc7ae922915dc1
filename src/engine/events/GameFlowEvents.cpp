#include "engine/events/GameFlowEvents.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the base part first, then the class's own serialized fields
// in declaration order, without field names. The other classes of the family
// carry only runtime fields (or none) and serialize the base part alone.

namespace ZOR
{
void EventTreeNodeActivationChange::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
    serializer->Serialize(nullptr, m_treeName);
    serializer->Serialize(nullptr, m_nodeName);
    serializer->Serialize(nullptr, m_nodeIndex);
}

void EventLevelVisited::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_levelName);
}

void EventExitComicStrip::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_pageNumber);
    serializer->Serialize(nullptr, m_endReason);
}
} // namespace ZOR
