#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Creature.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void QD2_EventReleasePrisoner::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_releaser);
    serializer->Serialize(nullptr, m_releaseFlag);
}

void QD2_EventTicklePrisoner::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_tickle);
}

void QD2_EventSwitchDragonState::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_state);
}

void QD2_EventDragonDeathZoneActivation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}

void QD2_EventDragonSwitchAnimation::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_animation);
}

void QD2_EventSetSpikyFlower::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_state);
}
} // namespace ZOR
