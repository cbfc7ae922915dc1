#include "engine/events/TriggerEvents.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the base part first, then the class's own serialized fields
// in declaration order, without field names.

namespace ZOR
{
void EventTrigger::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_activated);
    serializer->Serialize(nullptr, m_activator);
}

void EventGeneric::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_id);
    serializer->Serialize(nullptr, m_value);
}

void EventTriggerTag::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_tag);
    serializer->Serialize(nullptr, m_value);
}

void EventTeleport::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_apply);
}

void EventFlip::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_mode, Flip_Toggle + 1);
}

void EventPause::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_pause);
}

void EventTimeFactor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_actorTimeFactor);
    serializer->Serialize(nullptr, m_worldSpeedFactor);
}

void EventSetFloatInput::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_inputId);
    serializer->Serialize(nullptr, m_value);
}

void EventSetUintInput::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_inputId);
    serializer->Serialize(nullptr, m_value);
}
} // namespace ZOR
