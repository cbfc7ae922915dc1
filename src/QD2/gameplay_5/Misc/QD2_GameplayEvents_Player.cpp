#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Player.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Frame.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventPlayerScore::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_score);
}

void QD2_EventPlayerChangeTeam::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_value1);
    serializer->Serialize(nullptr, m_value2);
}

void QD2_EventSwipe::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_angle);
}

void QD2_EventStopPlayer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_flag1);
    serializer->Serialize(nullptr, m_flag2);
}

void QD2_EventPlayAnimState::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_animState);
}

void QD2_EventBounceToLayer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_float1);
    serializer->Serialize(nullptr, m_float2);
    serializer->Serialize(nullptr, m_float3);
    serializer->Serialize(nullptr, m_ref);
    serializer->Serialize(nullptr, m_vector3);
    serializer->Serialize(nullptr, m_vector2);
    serializer->Serialize(nullptr, m_flag1);
    serializer->Serialize(nullptr, m_flag2);
    serializer->Serialize(nullptr, m_flag3);
    serializer->Serialize(nullptr, m_flag4);
}

QD2_EventBTJumpToPos::QD2_EventBTJumpToPos() = default;

void QD2_EventBTJumpToPos::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<QD2_EventJumpToPos>(*this, serializer, flags);
}
} // namespace ZOR
