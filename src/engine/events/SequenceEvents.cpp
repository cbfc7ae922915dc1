#include "engine/events/SequenceEvents.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the base part first, then the class's own serialized fields
// in their cooked order, without field names.

namespace ZOR
{
void EventSequenceActorActivate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_controlled);
}

void EventSequenceActivatePlayers::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_activate);
    serializer->Serialize(nullptr, m_playerOption);
}

void EventSequenceSpeedChange::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_speed);
}

void EventSequenceEnableTrack::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    // Cooked order: the track name, then the switch.
    serializer->Serialize(nullptr, m_trackName);
    serializer->Serialize(nullptr, m_enable);
}

void EventSequenceFade::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    // Cooked order: the fade's name, then its direction.
    serializer->Serialize(nullptr, m_fadeName);
    serializer->Serialize(nullptr, m_fadeIn);
}

void EventVideoCapture::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_start);
    serializer->Serialize(nullptr, m_path);
}

void EventPlayMovie::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_play);
}
} // namespace ZOR
