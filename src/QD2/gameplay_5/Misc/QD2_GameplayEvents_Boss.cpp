#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Boss.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventShooterBossDataSet::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_number);
    serializer->Serialize(nullptr, m_value);
}

void QD2_EventBossOceanFireMissile::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_number);
}

void QD2_EventEjection::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_vector);
    serializer->Serialize(nullptr, m_option);
}

void QD2_EventShieldGlobalActivation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_activate);
}

void QD2_EventTickleRewarded::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_number);
}

void QD2_EventDrcInsensitive::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_value);
}
} // namespace ZOR
