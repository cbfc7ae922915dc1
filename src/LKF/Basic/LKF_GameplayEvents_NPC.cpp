#include "LKF/Basic/LKF_GameplayEvents_NPC.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the base part (for Event the sender, in data passes only),
// then the class's own fields in declaration order, without names.

namespace ZOR
{
void LKF_EventTeleportDog::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_dogActive);
}

void LKF_EventGeneric::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(EventGeneric::GetClassNameStatic());
    EventGeneric::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(EventGeneric::GetClassNameStatic());
    serializer->Serialize(nullptr, m_floatValue);
}

void LKF_EventDisableNPCCollision::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_disable);
}

void LKF_EventNPCRoaming::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    const bool roam = serializeConditionSwitch(serializer, m_roam);
    serializer->Serialize(nullptr, m_force);
    if (roam)
        serializer->Serialize(nullptr, m_roamingTag);
}

void LKF_EventNPCEnable::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
}

void LKF_EventAreaOfEffect::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_radius);
    serializeEnum(serializer, m_kind, 1);
    serializer->Serialize(nullptr, m_center);
    serializer->Serialize(nullptr, m_extraVector);
}

void LKF_EventChangeCharacterFaction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_faction, 4);
}

void LKF_DogCanFollowEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_canFollow);
}

void LKF_EventFear::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_level);
}

void LKF_EventOccludeFarTorchLight::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_occlude);
}

void LKF_EventInvertFarTorchLight::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_invert);
}

void LKF_EventActivateTorchLight::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_lightOn);
}

void LKF_EventFlareGenerator_RequestSpawn::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventFlareGeneratorActivator::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}

void LKF_EventFlare_AfxPostEffet::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_postEffect);
    serializer->Serialize(nullptr, m_intensity);
    serializer->Serialize(nullptr, m_lightOut);
}

void LKF_EventFlare_PlayerIsDetected::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}

void LKF_EventFlare_EffectLightStatus::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_inLight);
    serializer->Serialize(nullptr, m_detectionDelay);
}

void LKF_EventActorRea_HitPlay::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_alternateHit);
}

void LKF_EventActorRea_Wait::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    if (!serializeConditionSwitch(serializer, m_wait))
        return;
    serializer->Serialize(nullptr, m_animation);
    // The duration follows the flag just visited, and only when it is off.
    serializer->Serialize(nullptr, m_untilAnimationEnd);
    if (serializer->IamDescriptor() || (!m_untilAnimationEnd && !serializer->hasFailed()))
        serializer->Serialize(nullptr, m_duration);
}

void LKF_EventActorRea_ChangeSpeedDirection::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_branchTag);
    serializer->Serialize(nullptr, m_speed);
}

void LKF_EventActorRea_Spawn::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
}
} // namespace ZOR
