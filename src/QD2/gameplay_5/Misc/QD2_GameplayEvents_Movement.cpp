#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Frame.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventPushForce::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_force);
}

void QD2_EventSetDirection::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_direction);
}

void QD2_EventBreakableBreak::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_breakOpen);
    serializer->Serialize(nullptr, m_immediate);
}

void QD2_EventSetMaxSpeed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_maxSpeed);
    serializer->Serialize(nullptr, m_maxSpeedFlag);
}

void QD2_EventGhostIntruderZoneTriggerStartDialog::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<EventTrigger>(*this, serializer, flags);
}
} // namespace ZOR
