#include "LKF/GPE/Lever.h"

#include <cmath>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/ThrowableObject.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
const StringID Anim_On("ON");
const StringID Anim_Off("OFF");
const StringID Anim_OffToOn("OFF_TO_ON");
const StringID Anim_OnToOff("ON_TO_OFF");
const StringID Anim_Auto("AUTO_ON_OFF");
const StringID Anim_Broken("IDLE_EMPTY");
constexpr u32 Anim_ResetOff = 0xD79CFDE1u;
constexpr u32 HandleBone = 0x0A8CEC5Fu;
constexpr u32 Id_Repair = 0xA3759E6Eu;
constexpr u32 AnimFlag_Lever = 0x2000u;
constexpr u32 LeverRumble = 3;
// A thrown object moving faster than this along x pushes the handle.
constexpr f32 HitSideSpeed = 1.0f;

AnimLightComponent* animOf(Actor* actor)
{
    return actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
}
} // namespace

LKF_Lever::LKF_Lever()
{
    m_shotTarget = false;
    m_rumbleId = LeverRumble;
}

void LKF_Lever::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("startOn", m_startOn);
        serializer->Serialize("startBroken", m_startBroken);
        serializer->Serialize("hitTriggersAuto", m_hitTriggersAuto);
        serializer->Serialize("retriggerDelay", m_retriggerDelay);
        serializer->Serialize("automatic", m_automatic);
        serializer->Serialize("dogParam", m_dogParam);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
}

void LKF_Lever::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    if ((flags & ESerializeGroup_Checkpoint) != 0)
        serializer->Serialize("StickActorRef", m_stickActor);
    else
        ActorComponent::SerializePersistentActorRef(serializer, flags, "StickActorRef", m_stickActor, this);
    serializer->Serialize("broken", m_broken);
}

// ---- life

void LKF_Lever::playRestPose()
{
    if (m_broken)
        playOwnAnim(Anim_Broken);
    else
        playOwnAnim(isActivated() ? Anim_On : Anim_Off);
    if (AnimLightComponent* anim = animOf(m_actor))
    {
        anim->resetCurTime();
        anim->setFlag(AnimFlag_Lever, true);
    }
}

void LKF_Lever::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    m_broken = m_startBroken;
    m_activated = m_startOn;
    m_pending = false;
    m_retriggerLeft = 0.0f;
    playRestPose();
    setDogInteractionFlag();
    m_symmetry = 1;
}

void LKF_Lever::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    // The registration computed the mask afresh: a broken lever keeps the
    // dog away.
    setDogInteractionFlag();
    if (!m_hitRegistered && m_actor != nullptr)
    {
        m_hitRegistered = true;
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Lever::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    if (m_hitRegistered && m_actor != nullptr)
    {
        m_hitRegistered = false;
        m_actor->unregisterEvent(LKF_EventHit::GetClassCRCStatic(), this);
    }
}

void LKF_Lever::onCheckpointLoaded()
{
    LKF_InteractiveGenComponent::onCheckpointLoaded();
    if (m_broken)
    {
        m_activated = m_startOn;
        m_pending = false;
        m_retriggerLeft = 0.0f;
    }
    else if (m_stickActor.isValid())
        RepairLever(m_stickActor);
    setDogInteractionFlag();
    playRestPose();
}

void LKF_Lever::onReset()
{
    m_activated = m_startOn;
    playOwnAnim(m_startOn ? Anim_On : StringID(Anim_ResetOff));
}

void LKF_Lever::activate()
{
    LKF_InteractiveGenComponent::activate();
    setActionAnim(m_automatic ? Anim_Auto : Anim_OffToOn);
}

void LKF_Lever::unactivate()
{
    LKF_InteractiveGenComponent::unactivate();
    setActionAnim(Anim_OnToOff);
}

void LKF_Lever::setDogInteractionFlag()
{
    if (m_broken)
        m_userMask &= ~User_Dog;
    else if ((m_customMask & User_Dog) != 0)
        m_userMask |= User_Dog;
    else
        return;
    m_interaction.m_mask = m_userMask;
}

// ---- events

bool LKF_Lever::acceptsHit(const Event& event) const
{
    const auto& hit = static_cast<const LKF_EventHit&>(event);
    const HitType kind = hit.getHitType();
    if (kind == HitType::explosion || kind == HitType::harmless)
        return false;
    if (GameManager::s_instance != nullptr && event.getSender() == GameManager::s_instance->getMainActivePlayer())
        return false;
    if ((isSingleUse() && isActivated()) || !isEnabled() || m_broken)
        return false;
    AnimLightComponent* anim = animOf(m_actor);
    if (anim == nullptr || anim->getNumAnimsPlaying() == 0)
        return false;
    const StringID current = anim->getAnimsPlayingName(0);
    if ((current == Anim_OffToOn || current == Anim_OnToOff || current == Anim_Auto) && !anim->isSubAnimFinished())
        return false;

    Actor* hitter = AIUtils::getActor(event.getSender());
    const LKF_ThrowableObject* throwable = hitter != nullptr ? hitter->GetComponent<LKF_ThrowableObject>() : nullptr;
    if (throwable == nullptr)
        return true;
    ThrownHit thrown;
    thrown.kind = kind;
    const Actor* thrower = throwable->getThrower().getActor();
    thrown.throwerX = (thrower != nullptr ? thrower : hitter)->get2DPos().x;
    thrown.leverX = m_actor->get2DPos().x;
    thrown.currentAnim = current;
    if (const auto* phys = hitter->GetComponent<StickToPolylinePhysComponent>())
    {
        thrown.hasSpeed = true;
        thrown.speedX = phys->getSpeed().x;
    }
    thrown.leverFlipped = m_actor->isFlipped();
    thrown.lastAnim = anim->getLastAnimSet();
    return acceptsThrownHit(thrown, m_hitTriggersAuto);
}

bool LKF_Lever::acceptsThrownHit(const ThrownHit& hit, bool hitTriggersAuto)
{
    bool side = true;
    if (hit.kind == HitType::none)
        side = hit.throwerX > hit.leverX;
    else
    {
        if (hit.hasSpeed && (hit.currentAnim == Anim_OffToOn || hit.currentAnim == Anim_On))
            side = hit.speedX > HitSideSpeed;
        else if (hit.hasSpeed && (hit.currentAnim == Anim_OnToOff || hit.currentAnim == Anim_Off))
            side = hit.speedX < -HitSideSpeed;
        if (hit.leverFlipped)
            side = !side;
    }
    if (hitTriggersAuto)
        return side;
    return hit.lastAnim == Anim_On || hit.lastAnim == Anim_OffToOn ? !side : side;
}

void LKF_Lever::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (isOwnEvent(event))
        return;
    if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
    {
        m_pending = true;
        if (m_automatic)
            m_activated = true;
        if (isSingleUse())
        {
            m_userMask &= ~User_Dog;
            m_interaction.m_mask = m_userMask;
        }
        return;
    }
    if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        if (static_cast<const EventGeneric*>(event)->getId().getId() == Id_Repair)
        {
            m_broken = false;
            playOwnAnim(isActivated() ? Anim_On : Anim_Off);
            setDogInteractionFlag();
        }
        return;
    }
    if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()) && m_actor != nullptr && acceptsHit(*event))
    {
        m_pending = true;
        const StringID anim = m_hitTriggersAuto ? Anim_Auto : (isActivated() ? Anim_OnToOff : Anim_OffToOn);
        if (AnimLightComponent* component = animOf(m_actor))
        {
            component->setAnim(anim, 0xFFFFFFFFu, true);
            component->resetCurTime();
        }
        EventActivate activate;
        m_actor->onEvent(&activate);
    }
}

// ---- frames

void LKF_Lever::announce()
{
    const LinkComponent* link = m_actor->GetComponent<LinkComponent>();
    if (link == nullptr)
        return;
    const ObjectRef self = m_actor->getRef();
    if (isActivated())
    {
        EventTrigger trigger;
        trigger.setSender(self);
        trigger.setActivated(true);
        sendToChildren(&trigger);
    }
    EventGeneric generic;
    generic.setId(isActivated() ? Anim_On : Anim_Off);
    generic.setSender(self);
    sendToChildren(&generic);
    m_actor->onEvent(&generic);
}

void LKF_Lever::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    m_retriggerLeft -= dt;
    if (m_pending && m_actor != nullptr)
    {
        m_retriggerLeft = m_retriggerDelay;
        announce();
        if (m_automatic && isActivated())
            m_activated = false;
        m_pending = false;
    }
    placeStick();
}

void LKF_Lever::hideHandleBone()
{
    AnimLightComponent* anim = animOf(m_actor);
    if (anim == nullptr)
        return;
    const i32 bone = anim->getBoneIndex(StringID(HandleBone));
    f32 alpha = 0.0f;
    if (bone >= 0)
        anim->setBoneAlpha(static_cast<u32>(bone), alpha);
}

void LKF_Lever::placeStick()
{
    Actor* stick = m_stickActor.getActor();
    AnimLightComponent* anim = animOf(m_actor);
    if (stick == nullptr || anim == nullptr)
        return;
    const i32 bone = anim->getBoneIndex(StringID(HandleBone));
    Vec3d pos = stick->getPos();
    Vec2d bonePos;
    if (bone < 0 || !anim->getBonePos(static_cast<u32>(bone), bonePos))
        return;
    Vec2d orientation;
    if (anim->getBoneOrientation(static_cast<u32>(bone), orientation) && std::isfinite(orientation.x) &&
        std::isfinite(orientation.y))
        bonePos = bonePos + orientation * m_stickOffsetScale;
    pos.x = bonePos.x;
    pos.y = bonePos.y;
    pos.z = m_actor->getDepth();
    stick->setPos(pos);
    hideHandleBone();
    f32 angle = 0.0f;
    if (anim->getBoneAngle(static_cast<u32>(bone), angle))
        stick->setAngle(angle);
}

void LKF_Lever::RepairLever(const ActorRef& stick)
{
    m_broken = false;
    playOwnAnim(isActivated() ? Anim_On : Anim_Off);
    setDogInteractionFlag();
    m_stickOffsetScale = 1.0f;
    if (Actor* stickActor = AIUtils::getActor(stick))
    {
        if (LKF_GameManager* manager = LKF_GameManager::getInstance())
            manager->padRumble(m_rumbleId);
        m_stickActor = stick;
        if (LKF_InteractiveGenComponent* item = stickActor->GetComponent<LKF_InteractiveGenComponent>())
        {
            item->freeSpawner();
            item->setStatus(Status_Taken);
            m_stickOffsetScale = item->getLeverParam();
            stickActor->setIsFlipped(false);
        }
    }
    hideHandleBone();
}
} // namespace ZOR
