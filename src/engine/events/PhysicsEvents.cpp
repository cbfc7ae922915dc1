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

void EventFluidModifier::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}

namespace
{
// An action of EventRegisterCameraSubject: a 32-bit enumeration.
void serializeAction(CSerializerObject* serializer, EventRegisterCameraSubject::Action& action)
{
    i32 value = action;
    serializer->SerializeEnumBegin(nullptr, value);
    if (serializer->IamDescriptor())
    {
        serializer->SerializeEnumVar(EventRegisterCameraSubject::Action_None, "");
        serializer->SerializeEnumVar(EventRegisterCameraSubject::Action_Register, "");
        serializer->SerializeEnumVar(EventRegisterCameraSubject::Action_Unregister, "");
    }
    serializer->SerializeEnumEnd();
    action = static_cast<EventRegisterCameraSubject::Action>(value);
}
} // namespace

void EventRegisterCameraSubject::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeAction(serializer, m_activatorAction);
    serializeAction(serializer, m_childrenAction);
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
