#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Reward.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Frame.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
void QD2_EventQuibsCageColor::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_colorFlag);
}

void QD2_EventSpawnReward::setup(const Actor* actor, const Vec3d& offset)
{
    if (actor == nullptr)
        return;
    m_scene = actor->getScene();
    const f32 angle = actor->getAngle();
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    const Vec3d pos = actor->getPos();
    m_position = Vec3d(pos.x + offset.x * c - offset.y * s, pos.y + offset.x * s + offset.y * c, pos.z + offset.z);
}

// value3 is declared before value1, angle1 and value2 but serialized after
// them.
void QD2_EventSpawnReward::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_count);
    serializer->Serialize(nullptr, m_spawnFlag);
    serializer->Serialize(nullptr, m_value1);
    serializer->Serialize(nullptr, m_angle1);
    serializer->Serialize(nullptr, m_value2);
    serializer->Serialize(nullptr, m_value3);
    serializer->Serialize(nullptr, m_angle2);
}

void QD2_EventSpawnRewardQuib::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<QD2_EventSpawnReward>(*this, serializer, flags);
    serializer->Serialize(nullptr, m_quibFlag);
}

void QD2_EventSpawnRewardHeart::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<QD2_EventSpawnReward>(*this, serializer, flags);
}

void QD2_EventSpawnRewardTransfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeWithinBaseGroup<QD2_EventSpawnReward>(*this, serializer, flags);
}

void QD2_EventHUDEnable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
}

void QD2_EventPowerUp::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_powerUpId);
    serializer->Serialize(nullptr, m_powerUpFlag);
    serializer->Serialize(nullptr, m_powerUpVector);
}

void QD2_EventQuibReachesScore::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_scoreValue);
}

void QD2_EventAddQuib::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_addFlag);
}

void QD2_EventQuibEjection::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_ejectionVector);
    serializer->Serialize(nullptr, m_ejectionValue);
    serializer->Serialize(nullptr, m_ejectionFlag);
    serializer->Serialize(nullptr, m_ejectionAngle);
}
} // namespace ZOR
