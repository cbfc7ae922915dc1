#include "LKF/NPC/Npc.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/NPC/LKF_NPC_Manager.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/Components/Environment/PointsCollisionComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/StateMachine/BasicState.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
const LKF_Tavish* npcMainPlayerCharacter()
{
    const Actor* player =
        GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
    return player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
}
} // namespace

void Npc::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    // Scene data: checkpoints do not carry them.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("unnamedFlag", m_unnamedFlag);
        i32 faction = static_cast<i32>(m_faction);
        serializer->SerializeEnumBegin("faction", faction);
        if (serializer->IamDescriptor())
            for (i32 value = 0; value < static_cast<i32>(FactionCount); ++value)
                serializer->SerializeEnumVar(value, "");
        serializer->SerializeEnumEnd();
        m_faction = static_cast<u32>(faction);
    }
    serializer->endMeetsConditionFlags();
}

void Npc_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("walkSpeed", m_walkSpeed);
    serializer->Serialize("runSpeed", m_runSpeed);
    serializer->Serialize("unused1", m_unused[0]);
    serializer->Serialize("unused2", m_unused[1]);
    serializer->Serialize("unused3", m_unused[2]);
    serializer->Serialize("unused4", m_unused[3]);
    serializer->Serialize("unused5", m_unused[4]);
    serializer->Serialize("unusedPath", m_unusedPath);
    serializer->Serialize("hitPoints", m_hitPoints);
}

void Npc::onBecomeActive()
{
    if (m_actor != nullptr)
    {
        m_animComponent = m_actor->GetComponent<AnimatedComponent>();
        m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
        m_phantomDetector = m_actor->GetComponent<PhantomDetectorComponent>();
        m_hitPhantomDetector = m_actor->GetComponent<HitPhantomDetectorComponent>();
        m_phantom = m_actor->GetComponent<PhantomComponent>();
        m_soundComponent = m_actor->GetComponent<SoundComponent>();
    }
    if (LKF_NPC_Manager::s_instance != nullptr)
        LKF_NPC_Manager::s_instance->registerNPC(this);
}

void Npc::onBecomeInactive()
{
    if (LKF_NPC_Manager::s_instance != nullptr)
        LKF_NPC_Manager::s_instance->unregisterNPC(this);
}

bool Npc::isInStateOrWithin(u32 stateId) const
{
    for (const BasicState* state = m_stateMachine.m_currentState; state != nullptr; state = state->m_parent)
        if (state->m_id == stateId)
            return true;
    return false;
}

void Npc::sendDisableCollision(bool disable)
{
    m_collisionDisabled = disable;
    if (m_pointsCollision == nullptr)
        return;
    EventDisableCollision event;
    event.setDisable(disable);
    m_pointsCollision->onEvent(&event);
}

void Npc::ChangeStateToHalt()
{
    const LKF_Tavish* player = npcMainPlayerCharacter();
    if (player == nullptr || player->getFaction() == 0 || m_faction == 0)
    {
        m_stateMachine.changeState(NpcState::STATE_HALT);
        return;
    }
    if (player->getFaction() != m_faction)
    {
        m_stateMachine.changeState(player->getFaction() == 3 ? NpcState::STATE_HALT_STOP : NpcState::STATE_HALT);
        return;
    }
    if (m_pointsCollision != nullptr && !m_collisionDisabled)
        sendDisableCollision(true);
}

void Npc::ChangeStateCloseAttack()
{
    ChangeStateToHalt();
}

void Npc::playAnim(const StringID& anim)
{
    if (m_animComponent == nullptr)
        return;
    m_animComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
    m_animComponent->resetCurTime(false);
}

void Npc::setSpeed(f32 vx)
{
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(vx, 0.0f));
}

u32 Npc::getPlayerFaction()
{
    const LKF_Tavish* character = npcMainPlayerCharacter();
    return character != nullptr ? character->getFaction() : 0u;
}
} // namespace ZOR
