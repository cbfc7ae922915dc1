#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
template <typename T>
T* as(Event* event)
{
    return event->IsClassCRC(T::GetClassCRCStatic()) ? static_cast<T*>(event) : nullptr;
}

// Depth added to a scene's reference depth by the depth-from-scene signal.
constexpr f32 k_sceneDogDepth = 0.015f;
// Seconds a scenting level-design order lasts at most.
constexpr f32 k_ldScentDuration = 15.0f;
// Off-screen seconds after which a sitting, or a barking or animated, order
// lets the dog go.
constexpr f32 k_ldSitOffscreenLimit = 4.0f;
constexpr f32 k_ldShortOffscreenLimit = 1.0f;
// Half size of the square whose visibility keeps a level-design order alive.
constexpr f32 k_ldVisibleHalfSize = 0.5f;

bool interactiveInUse(const ActorRef& ref)
{
    const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(ref);
    return interactive != nullptr && interactive->getStatus() == LKF_InteractiveGenComponent::Status_Taken;
}

Vec2d oneAhead(const Actor& actor)
{
    return actor.get2DPos() + Vec2d(actor.isFlipped() ? -1.0f : 1.0f, 0.0f);
}
} // namespace

void DOGController::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    ActorComponent::onEvent(event);
    StateActionController::onEvent(event);
    const bool active = m_actor != nullptr && m_actor->hasStatus(Pickable::Status_Active);

    if (as<LKF_EventActivateGamePad>(event) != nullptr && active)
    {
        BoutonClear();
        BoutonSpawnInit();
    }
    if (const LKF_DogCanFollowEvent* canFollow = as<LKF_DogCanFollowEvent>(event))
        m_canFollow = canFollow->getCanFollow();

    // Crossing to another depth: only leaving order mode gets through.
    if (m_activity == DOG_Activity_GoDepth)
    {
        const LKF_EventObey* obey = as<LKF_EventObey>(event);
        if (obey != nullptr && obey->getOrderKind() == LKF_EventObey::hideTargets && m_initialised && active)
            DogOrderActiveVision(false);
        return;
    }

    if (as<LKF_EventPauseSequence>(event) != nullptr)
        BoutonHide();
    if (as<LKF_EventResumeSequence>(event) != nullptr)
        BoutonShow();

    if (const EventTeleport* teleport = as<EventTeleport>(event); teleport != nullptr && m_actor != nullptr)
    {
        m_crawlDanger = false;
        m_crawl = false;
        // The actor has handled the teleport before its listeners hear it: an
        // applied teleport has already put it at the event's depth, so the
        // dog works at that depth plus its own; a teleport the actor does not
        // apply leaves the depth it had, which the dog's depth is added to.
        const f32 depth = m_actor->getDepth() + m_dogDepth;
        m_actor->setPos(Vec3d(teleport->getPosition().x, teleport->getPosition().y, depth));
        SetActivity(DOG_Activity_Roaming);
    }

    if (const LKF_EventGeneric* generic = as<LKF_EventGeneric>(event))
    {
        const Actor* sender = ActorRef(generic->getSender()).getActor();
        const u32 id = generic->getId().getId();
        if (id == GenericSetDepthFromValue || id == GenericSetDepthFromScene)
        {
            const f32 sceneDepth = sender != nullptr ? sender->getReferenceDepth() : 0.0f;
            m_dogDepth = sceneDepth + (id == GenericSetDepthFromValue ? generic->getFloatValue() : k_sceneDogDepth);
            if (m_actor != nullptr)
                m_actor->setDepth(m_dogDepth);
        }
        else if (id == GenericSetActivityTimeLimit)
            m_activityTimeLimit = generic->getFloatValue();
    }

    if (const EventGeneric* generic = as<EventGeneric>(event);
        generic != nullptr && generic->getId() == StringID("PutMask"))
        PutMask(generic->getValue());

    if (as<LKF_EventLaunchCelebration>(event) != nullptr)
        sendCelebration();

    if (const LKF_EventObeyLD* order = as<LKF_EventObeyLD>(event))
        onLDOrder(*order);

    if (const LKF_EventMPCFlag* flags = as<LKF_EventMPCFlag>(event))
    {
        m_crawlDanger = flags->tired;
        m_crawl = flags->dogTired;
    }

    if (const LKF_EventObey* obey = as<LKF_EventObey>(event); obey != nullptr && m_initialised && active)
    {
        const ActorRef activator(obey->getActivator());
        switch (obey->getOrderKind())
        {
        case LKF_EventObey::showTargets:
            DogOrderActiveVision(true);
            break;
        case LKF_EventObey::act:
            if (!m_acceptsOrders)
                break;
            if (activator == m_master)
            {
                if (CanAcceptOrder())
                {
                    DogOrderAction(m_master);
                    m_bufferedOrder = ActorRef();
                }
            }
            else if (m_activity == DOG_Activity_Grabbing || m_activity == DOG_Activity_GoDepth ||
                     m_activity == DOG_Activity_Pulling || m_activity == DOG_Activity_Locked ||
                     m_activity == DOG_Activity_Activate || m_activity == DOG_Activity_Exchange ||
                     (m_activity == DOG_Activity_Slave && !m_canBeSlaved))
                m_bufferedOrder = activator;
            else
            {
                DogOrderAction(activator);
                m_bufferedOrder = ActorRef();
            }
            break;
        case LKF_EventObey::hideTargets:
            DogOrderActiveVision(false);
            break;
        case LKF_EventObey::goDepth:
            if (m_activity == DOG_Activity_Slave && interactiveInUse(m_slaveTarget))
                break;
            if (const Actor* passage = activator.getActor())
                GoDepth(passage, passage);
            break;
        default:
            break;
        }
    }

    // The tapped dog calls the player character that is its master now.
    // Without a player nobody is called: the controller kept from before a
    // character switch may belong to a character the switch destroyed.
    if (as<EventDRCTapped>(event) != nullptr)
    {
        Actor* player = mainActivePlayer();
        m_masterCharacter = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
        if (m_masterCharacter != nullptr && m_actor != nullptr)
        {
            LKF_EventViensIci call;
            call.setSender(m_actor->getRef());
            call.setActivator(m_actor->getRef());
            call.setOrderKind(ViensIciTapKind);
            call.setFlag(true);
            m_masterCharacter->onEvent(&call);
        }
    }

    if (const LKF_EventVaCherche* fetch = as<LKF_EventVaCherche>(event))
    {
        m_playKind = 2;
        const ActorRef item(fetch->getActivator());
        if (item.getActor() != nullptr)
        {
            SetTargetFollow(item);
            SetActivity(DOG_Activity_Follow);
        }
    }

    if (const LKF_EventItemInHand* shown = as<LKF_EventItemInHand>(event);
        shown != nullptr && ActorRef(shown->getItem()).getActor() != nullptr)
    {
        SetActivity(DOG_Activity_Playing);
        m_playKind = 1;
        m_activityTime = 0.0f;
    }

    if (const LKF_EventHit* hit = as<LKF_EventHit>(event))
    {
        const ActorRef attackerRef(hit->getSender());
        const Actor* attacker = attackerRef.getActor();
        bool ignored = attacker == nullptr || m_actor == nullptr || m_activity == DOG_Activity_Flee ||
                       hit->getHitType() == HitType::vehicle || attackerRef == m_master;
        if (!ignored && m_activity == DOG_Activity_Obey)
        {
            const Vec2d toOrder = m_obeyTargetPos - m_actor->get2DPos();
            const Vec2d toAttacker = attacker->get2DPos() - m_actor->get2DPos();
            ignored = toOrder.dot(toAttacker) < 0.0f;
        }
        if (!ignored)
        {
            m_dangerPos = attacker->get2DPos();
            m_dangerSource = attackerRef;
            m_moveStyle = 5;
            SetActivity(DOG_Activity_Flee);
        }
    }

    if (const LKF_EventLockPlayers* lock = as<LKF_EventLockPlayers>(event); lock != nullptr && m_actor != nullptr)
    {
        if (AnimLightComponent* anim = getDogAnim())
            anim->setAlpha(lock->getHide() ? 0.0f : 1.0f);
        if (lock->getFacing() != LKF_EventLockPlayers::keep)
            m_actor->setIsFlipped(lock->getFacing() == LKF_EventLockPlayers::faceLeft);
        StickToPolylinePhysComponent* phys = getDogPhys();
        if (lock->getLock())
            SetActivity(DOG_Activity_Locked);
        else
        {
            SetActivity(DOG_Activity_Roaming);
            m_visionTarget = oneAhead(*m_actor);
        }
        if (phys != nullptr)
            phys->setDisabled(lock->getLock());
    }

    if (const LKF_EventDropItem* drop = as<LKF_EventDropItem>(event))
    {
        if (Actor* item = m_hasItemInMouth ? m_itemInMouth.getActor() : nullptr)
        {
            if (LKF_InteractiveGenComponent* interactive = item->GetComponent<LKF_InteractiveGenComponent>();
                interactive != nullptr && drop->getDeactivateItem())
                interactive->unactivate();
            if (drop->getDestroyItem())
                item->requestDestruction();
            SetItemInMouth(false, ActorRef());
        }
    }
}

void DOGController::onLDOrder(const LKF_EventObeyLD& order)
{
    const i32 kind = order.getOrderKind();
    if (!m_acceptsOrders && kind != DOG_LDOrder_Free)
        return;
    if (m_activity == DOG_Activity_Slave && interactiveInUse(m_slaveTarget))
        return;
    // A player's order or an activation is not interrupted by level objects.
    if (const Actor* player = mainActivePlayer();
        player != nullptr && order.getSender() != player->getRef() &&
        (m_activity == DOG_Activity_Obey || m_activity == DOG_Activity_Activate))
        return;

    const ActorRef activator(order.getActivator());
    m_acceptsOrders = order.getInterruptible();
    m_ldOrderOption = static_cast<i32>(order.getMoveMode());

    switch (kind)
    {
    case DOG_LDOrder_Free:
        SetActivity(DOG_Activity_Roaming);
        break;
    case DOG_LDOrder_GoSit:
    case DOG_LDOrder_BarkUp:
    case DOG_LDOrder_Scent:
    case DOG_LDOrder_Stay:
    case DOG_LDOrder_Bark:
    case DOG_LDOrder_PlayAnim:
        SetActivity(DOG_Activity_Obey_LD);
        m_ldOrderKind = kind;
        m_ldTarget = activator;
        m_ldKeepOffscreen = order.getStay();
        if (kind != DOG_LDOrder_Stay)
            m_ldOrderFlag = order.getLookAhead();
        if (kind == DOG_LDOrder_GoSit)
            m_ldOffscreenTime = 0.0f;
        if (kind == DOG_LDOrder_PlayAnim)
        {
            m_ldAnim = order.getAnim();
            m_ldAnimDuration = order.getDuration();
        }
        break;
    case DOG_LDOrder_Hide:
        // The "freeze" order of level data hides the dog, as the dog's order
        // table has it; the dog is not paused and keeps its activity.
        if (m_actor != nullptr)
        {
            EventShow hide(0.0f, 0.0f);
            m_actor->onEvent(&hide);
        }
        break;
    case DOG_LDOrder_Teleport:
        m_acceptsOrders = true;
        if (const Actor* target = activator.getActor(); target != nullptr && m_actor != nullptr)
        {
            m_actor->setIsFlipped(target->isFlipped());
            m_visionTarget = oneAhead(*m_actor);
            m_actor->setPos(Vec3d(target->get2DPos().x, target->get2DPos().y, target->getDepth() + m_dogDepth));
            m_actor->onForceMove();
            SetActivity(DOG_Activity_Roaming);
        }
        break;
    default:
        break;
    }
}

void DOGController::sendCelebration()
{
    if (m_actor == nullptr)
        return;
    LKF_EventObeyLD celebration;
    celebration.setSender(m_actor->getRef());
    celebration.setActivator(m_actor->getRef());
    celebration.setOrderKind(LKF_EventObeyLD::playAnim);
    celebration.setAnim(StringID("CELEBRATION"));
    celebration.setDuration(-1.0f);
    celebration.setLookAhead(false);
    celebration.setStay(false);
    celebration.setInterruptible(true);
    celebration.setMoveMode(0);
    m_actor->onEvent(&celebration);
}

void DOGController::Update_Obey_LD(f32 dt)
{
    if (m_doActionKind == DOG_DoAction_Scent && m_activityTime > k_ldScentDuration)
        SetActivity(DOG_Activity_Roaming);
    if (m_actor != nullptr && isBoxOnScreen(m_actor->get2DPos(), k_ldVisibleHalfSize, m_actor->getDepth(), 0.0f))
        m_ldOffscreenTime = 0.0f;
    else
        m_ldOffscreenTime += dt;
    if (!m_acceptsOrders)
        return;
    if (!m_ldKeepOffscreen)
    {
        if (m_doActionKind == DOG_DoAction_GoSit && m_ldOffscreenTime > k_ldSitOffscreenLimit)
            SetActivity(DOG_Activity_Roaming);
        else if ((m_doActionKind == DOG_DoAction_BarkUp || m_doActionKind == DOG_DoAction_LDAnim) &&
                 m_ldOffscreenTime > k_ldShortOffscreenLimit)
            SetActivity(DOG_Activity_Roaming);
    }
    if (m_activityTimeLimit != 0.0f && m_activityTime > m_activityTimeLimit)
    {
        m_activityTimeLimit = 0.0f;
        SetActivity(DOG_Activity_Roaming);
    }
}
} // namespace ZOR
