#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/GameManager.h"

namespace ZOR
{
void LKF_EventLaunchExotic::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_exoticKind, stop + 1);
}

void LKF_EventMPCFlag::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, noWalk);
    serializer->Serialize(nullptr, noWallBump);
    serializer->Serialize(nullptr, slowWalk);
    serializer->Serialize(nullptr, noDogCall);
    serializer->Serialize(nullptr, sneakMode);
    serializer->Serialize(nullptr, tired);
    serializer->Serialize(nullptr, dogTired);
    serializer->Serialize(nullptr, characterAnimSet);
    serializer->Serialize(nullptr, startInVehicle);
    serializer->Serialize(nullptr, altWalkSpeed);
    serializer->Serialize(nullptr, altIdle);
    serializer->Serialize(nullptr, sad);
    serializer->Serialize(nullptr, altAnimSet);
    serializer->Serialize(nullptr, noPadMoveLeft);
    serializer->Serialize(nullptr, defaultAim);
    serializer->Serialize(nullptr, keepThrowRadius);
    serializer->Serialize(nullptr, removeHelmet);
}

void LKF_EventLockPlayers::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_lock);
    serializer->Serialize(nullptr, m_hide);
    serializeEnum(serializer, m_facing, keep + 1);
    serializer->Serialize(nullptr, m_allowMenusWhileLocked);
}

AnimLightComponent* LKF_EventLockAndPlayAnimPlayer::mainPlayerAnimComponent()
{
    const GameManager* manager = GameManager::s_instance;
    const Actor* player = manager ? manager->getMainActivePlayer().getActor() : nullptr;
    return player ? player->GetComponent<AnimLightComponent>() : nullptr;
}

void LKF_EventLockAndPlayAnimPlayer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    AnimLightComponent* names =
        (serializer->getKindFlags() & ESerializerKind_Binary) ? nullptr : mainPlayerAnimComponent();
    if (names)
        names->SerializeAnim(serializer, "AnimToPlay", m_animToPlay, flags);
    else
        serializer->Serialize(nullptr, m_animToPlay);
}

void LKF_EventGameOver::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_deathKind, deathDetected + 1);
}

void LKF_EventDropItem::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_dropInPlace);
    serializer->Serialize(nullptr, m_deactivateItem);
    serializer->Serialize(nullptr, m_destroyItem);
}

void LKF_EventActivateViewport::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}

void LKF_EventActivateGamePad::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_connected);
}
} // namespace ZOR
