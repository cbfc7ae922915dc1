#include "engine/events/PhysicsEvents.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the base part first, then the class's own serialized fields
// in declaration order, without field names.

namespace ZOR
{
void EventAddForce::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_force);
}

void EventSetSpeed::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_speed);
}

void EventStickDisable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_disable);
}

void EventDisableCollision::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_disable);
}

void EventFluidModifier::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}

void EventRegisterCameraSubject::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_activatorAction, Action_Unregister + 1);
    serializeEnum(serializer, m_childrenAction, Action_Unregister + 1);
    serializer->Serialize(nullptr, m_subjectFactor);
}

void EventCameraShake::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_shakeName);
}

void EventCameraIgnoreShake::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_ignore);
}

void EventPadRumbleStart::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_rumbleName);
}

void EventDisablePadCursor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_disable);
}
} // namespace ZOR
