// The player controller: grabbing, giving, healing, driving, barbed wire, celebrating and the dog.

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/BarbedWire.h"
#include "LKF/GPE/Heal.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Pigeon.h"
#include "LKF/GPE/Vehicle.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/math/MathTools.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/StateMachine/BasicState.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
using namespace TavishState;

constexpr u32 k_itemSourceA = 8;
constexpr u32 k_itemSourceB = 58;
constexpr u32 k_itemGasMask = 59;
constexpr u32 k_itemCutters = 19;
constexpr u32 k_animCutStart = 0xDF18B275u;
constexpr u32 k_animCutIdle = 0x21018519u;
constexpr u32 k_animCut = 0x2298DF2Au;
constexpr u32 k_animCutStop = 0x074D55A1u;
constexpr u32 k_animCutCloseToBreak = 0x7AF86B10u;

void sendInteractionQuery(Actor* item, Actor* from)
{
    if (item == nullptr)
        return;
    EventInteractionQuery query;
    query.setInteraction(4);
    query.setInteractor(from);
    item->onEvent(&query);
}

bool isSourceType(u32 type)
{
    return type == k_itemSourceA || type == k_itemSourceB;
}
} // namespace

Actor* LKF_Tavish::getDogActor()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr ? manager->getDog() : nullptr;
}

DOGController* LKF_Tavish::getDogController()
{
    Actor* dog = getDogActor();
    return dog != nullptr ? dog->GetComponent<DOGController>() : nullptr;
}

void LKF_Tavish::sendDogOrder(Actor* sender, u32 kind)
{
    Actor* dog = getDogActor();
    if (dog == nullptr)
        return;
    LKF_EventObeyLD order;
    if (sender != nullptr)
        order.setSender(sender->getRef());
    order.setOrderKind(static_cast<LKF_EventObeyLD::OrderKind>(kind));
    order.setDuration(5.0f);
    order.setInterruptible(true);
    dog->onEvent(&order);
}

// ---- grab

void LKF_Tavish::enterGrab()
{
    m_lastBumpedActor = ActorRef();
    m_dogGiveRequest = false;
    m_grabDone = false;
    Actor* item = m_interactionActor.getActor();
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    m_dogHadItem = false;
    if (item != nullptr && interactive != nullptr && m_actor != nullptr)
    {
        const DOGController* dog = getDogController();
        m_dogHadItem = dog != nullptr && dog->m_hasItemInMouth && dog->m_itemInMouth == m_interactionActor;
        if (PhysComponent* phys = item->GetComponent<PhysComponent>())
            phys->setDisabled(true);
        if (!isSourceType(interactive->getItemType()))
            interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        const bool lower = item->get2DPos().y < m_actor->get2DPos().y;
        const bool itemLeft = item->get2DPos().x < m_actor->get2DPos().x;
        if (interactive->isHeavy())
            m_stateAnim = StringID(lower ? "CARRY_TAKE_DOWN" : "CARRY_TAKE");
        else if (m_dogHadItem)
        {
            m_actor->setIsFlipped(itemLeft);
            m_stateAnim = StringID("DOG_ITEM_TAKE");
            if (getDogActor() != nullptr)
            {
                m_dogGiveRequest = true;
                sendDogOrder(m_actor, LKF_EventObeyLD::sitIdle);
            }
        }
        else if (lower)
            m_stateAnim = StringID("GRAB");
        else
        {
            m_actor->setIsFlipped(itemLeft);
            m_stateAnim = StringID("ITEM_TAKE");
        }
        // The hand that takes the new item holds the one carried at the
        // waist: the grab then puts that one down where the new one lay
        // instead of leaving it held at the waist, forgotten.
        if (m_carriedItem.getActor() != nullptr)
            m_carriedInHand = true;
        m_itemFacingLeft = item->isFlipped();
        m_grabFacingLeft = isFacingLeft();
        interactive->setDepthOffset(item->getDepth() - m_actor->getDepth());
    }
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(m_stateAnim);
    m_putMarker = false;
    m_walkTarget = m_actor != nullptr ? m_actor->get2DPos() : m_walkTarget;
    m_actionLock = true;
}

void LKF_Tavish::updateGrab(f32)
{
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    if (!m_putMarker)
        return;
    m_putMarker = false;
    Actor* item = m_interactionActor.getActor();
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    if (item == nullptr || interactive == nullptr || m_actor == nullptr)
        return;
    const u32 type = interactive->getItemType();
    // Swapping: the item in hand is put down where the new one lay.
    Actor* old = m_carriedItem.getActor();
    if (old != nullptr && m_carriedInHand && type != 4 && type != 17 && !isSourceType(type) && !interactive->isHeavy())
    {
        if (LKF_InteractiveGenComponent* oldInteractive = interactiveOf(m_carriedItem))
        {
            oldInteractive->onRelease();
            oldInteractive->setStatus(LKF_InteractiveGenComponent::Status_Free);
        }
        old->setPos(item->getPos());
        old->setIsFlipped(isFacingLeft());
        if (PhysComponent* phys = old->GetComponent<PhysComponent>())
            phys->setDisabled(false);
        if (!m_dogHadItem)
            m_carriedItem = ActorRef();
        m_carriedInHand = false;
    }
    if (isSourceType(type))
    {
        if (!interactive->getKeepItem() && m_carriedInHand && m_carriedItem.isValid())
            dropItem(m_carriedItem, 0, true);
        askToSpawnNewItem(m_interactionActor, false);
        interactive->setStatus(LKF_InteractiveGenComponent::Status_Free);
        return;
    }
    if (m_dogHadItem)
    {
        if (DOGController* dog = getDogController())
            dog->SetItemInMouth(m_carriedItem.isValid(), m_carriedItem);
    }
    if (type == k_itemGasMask)
    {
        putGazMask();
        AIUtils::setAlpha(item, 0.0f);
        return;
    }
    interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    AIUtils::setAlwaysActive(item, true);
    if (PhysComponent* phys = item->GetComponent<PhysComponent>())
    {
        phys->resetForces();
        if (auto* stick = item->GetComponent<StickToPolylinePhysComponent>())
        {
            stick->resetTorque();
            stick->resetWorldSpeed();
        }
        phys->setSpeed(Vec2d(0.0f, 0.0f));
        phys->setDisabled(true);
    }
    interactive->onGrab();
    if (interactive->isHeavy())
    {
        m_heavyItem = m_interactionActor;
        m_heavyItemBox = interactive->getSpawnerRef();
        return;
    }
    if (interactive->canBeKeptAtWaist())
    {
        m_carriedItem = m_interactionActor;
        m_carriedItemBox = interactive->getSpawnerRef();
        m_carriedInHand = true;
        item->setIsFlipped(interactive->getEnteringFlipFromActorWhenGrabbed(isFacingLeft()));
    }
    else
    {
        if (m_dogHadItem)
            m_carriedItem = ActorRef();
        m_carriedInHand = false;
    }
    sendInteractionQuery(item, m_actor);
}

void LKF_Tavish::exitGrab()
{
    const LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor);
    if (m_interactionActor.getActor() == nullptr || interactive == nullptr)
    {
        m_carriedInHand = false;
        m_pendingKind = 0;
        resetTarget();
        m_moveMode = 3;
        changeStateWithExit(STATE_IDLE);
        return;
    }
    const u32 type = interactive->getItemType();
    Actor* item = m_interactionActor.getActor();
    // A caught pigeon hands over what it carries: that becomes the
    // interaction actor.
    LKF_Pigeon* pigeon = item->GetComponent<LKF_Pigeon>();
    if (pigeon != nullptr)
        m_interactionActor = pigeon->getTag();
    else
        resetTarget();
    if (pigeon != nullptr || !interactive->canBeKeptAtWaist())
        sendInteractionQuery(item, m_actor);
    if (m_putMarker)
    {
        m_carriedInHand = true;
        return;
    }
    m_pendingKind = 0;
    resetTarget();
    m_moveMode = 3;
    m_carriedInHand = false;
    if (m_dogGiveRequest)
        m_grabDone = true;
    else if (type != 4 && type != 17)
        changeStateWithExit(STATE_IDLE);
}

// ---- give (to the dog)

void LKF_Tavish::updateGive(f32)
{
    if (m_putMarker)
    {
        m_putMarker = false;
        m_carriedInHand = true;
    }
    DOGController* dog = getDogController();
    if (m_receptacleDoneMarker && m_carriedInHand && m_carriedItem.isValid() && dog != nullptr &&
        !dog->m_hasItemInMouth)
    {
        m_receptacleDoneMarker = false;
        ActorRef item = m_carriedItem;
        dropItem(m_carriedItem, 0, true);
        dog->SetItemInMouth(true, item);
    }
    const CurrentAnim anim = getCurrentAnim();
    if ((anim.id == StringID("DOG_ITEM_GIVE") && anim.finished) || canBeInterrupted())
        exitGive();
}

void LKF_Tavish::exitGive()
{
    m_moveMode = 3;
    if (m_dogGiveRequest && getDogActor() != nullptr)
        sendDogOrder(m_actor, LKF_EventObeyLD::follow);
    m_pendingKind = 0;
    changeStateWithExit(STATE_IDLE);
}

// ---- heal

void LKF_Tavish::enterHeal()
{
    if (Actor* item = m_carriedItem.getActor())
        AIUtils::setAlpha(item, 0.0f);
    if (m_actor != nullptr)
    {
        m_savedDepth = m_actor->getDepth();
        const LKF_Heal* heal = m_interactionActor.getActor() != nullptr
                                   ? m_interactionActor.getActor()->GetComponent<LKF_Heal>()
                                   : nullptr;
        if (heal != nullptr && heal->getHealerDepth() != 0.0f)
            m_actor->setDepth(heal->getHealerDepth());
    }
    m_healActor = m_interactionActor;
    if (m_dogOrderMode != 0)
    {
        startDogOrder(2, ActorRef());
        m_dogButtonUsed = false;
    }
    // The healer kneels at the wounded's entry place.
    teleportOnEntryPos();
}

void LKF_Tavish::updateHeal(f32)
{
    Actor* actor = m_healActor.getActor();
    const LKF_Heal* heal = actor != nullptr ? actor->GetComponent<LKF_Heal>() : nullptr;
    const u32 state = heal != nullptr ? heal->getState() : LKF_Heal::Idle;
    if (state < LKF_Heal::Healing || state > LKF_Heal::Failed)
        changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::exitHeal()
{
    m_interactionRepick = true;
    Actor* actor = m_healActor.getActor();
    LKF_Heal* heal = actor != nullptr ? actor->GetComponent<LKF_Heal>() : nullptr;
    Actor* item = m_carriedItem.getActor();
    if (heal != nullptr && heal->isHealed())
    {
        heal->setActive(false);
        if (item != nullptr && getCurrentItemType() == heal->getNeededItemType())
        {
            const u32 mode = heal->getConsumptionMode();
            if (mode != 2)
                AIUtils::setAlpha(item, 1.0f);
            if (mode == 1 || mode == 2)
                dropItem(m_carriedItem, 0, true);
        }
        else if (item != nullptr)
            AIUtils::setAlpha(item, 1.0f);
    }
    else if (item != nullptr)
        AIUtils::setAlpha(item, 1.0f);
    m_healActor = ActorRef();
    restoreSavedDepth();
}

// ---- celebrate

void LKF_Tavish::enterCelebrate()
{
    playAnim(StringID(k_celebrateAnims[Seeder::getSharedSeeder().getU32() % 3]));
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    m_moveMode = 0;
    m_celebrateSequenceStarted = false;
    Actor* celebration = m_celebrationActor.getActor();
    if (m_celebrateWithDog && celebration != nullptr && celebration->hasStatus(Pickable::Status_Active))
    {
        EventSequenceControl play;
        play.setCommand(EventSequenceControl::Command_Play);
        celebration->onEvent(&play);
        m_celebrateSequenceStarted = true;
    }
}

void LKF_Tavish::updateCelebrate(f32)
{
    Actor* celebration = m_celebrationActor.getActor();
    if (celebration == nullptr)
        return;
    if (m_celebrateSequenceStarted)
    {
        const SequencePlayerComponent* sequence = celebration->GetComponent<SequencePlayerComponent>();
        if (sequence == nullptr || (!sequence->isPlaying() && !sequence->isStartRequested()))
            changeStateWithExit(STATE_IDLE);
    }
    else if (!m_celebrateWithDog && getCurrentAnim().finished)
        changeStateWithExit(STATE_IDLE);
}

// ---- play with the dog

void LKF_Tavish::enterPlayWithDog()
{
    m_actionLock = true;
    if (m_actor != nullptr)
        m_walkTarget = m_actor->get2DPos();
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    if (DOGController* dog = getDogController())
    {
        if (dog->getActivity() == k_dogActivityPlay)
        {
            dog->m_activityTimeLimit = 0.0f;
            dog->m_activityTime = 0.0f;
            m_stateAnim = dog->m_doActionKind == 8 ? StringID(k_animPlayWithDog) : StringID("CARESS_SIT_LOOP");
        }
        else
        {
            m_stateAnim =
                Seeder::getSharedSeeder().getU32() % 11 < 8 ? StringID("CARESS_SIT_LOOP") : StringID(k_animPlayWithDog);
            dog->SetActivity(k_dogActivityPlay);
        }
        playAnim(m_stateAnim);
    }
    m_playTimer = 0.0f;
    m_playWithDogRequest = false;
}

void LKF_Tavish::updatePlayWithDog(f32 dt)
{
    Actor* dog = getDogActor();
    if (dog != nullptr && m_actor != nullptr)
        m_actor->setIsFlipped(dog->get2DPos().x < m_actor->get2DPos().x);
    // A new play request is the one that started the play or a further one:
    // the pad's A button, or a tap near the playing dog.
    const bool request = m_playWithDogRequest || m_playWithDogTapFlag;
    m_playWithDogRequest = false;
    m_playWithDogTapFlag = false;
    // The play is timed from the frame after its start.
    if (m_stateMachine.m_stateChanged)
        return;
    m_playTimer = request ? 0.5f : m_playTimer + dt;
    const CurrentAnim anim = getCurrentAnim();
    if (anim.finished && m_stateAnim.isValid())
        playAnim(m_stateAnim);
    if (m_tapFlag || m_touchHeld || canBeInterrupted() || m_playTimer > 1.5f)
    {
        m_moveMode = 3;
        changeStateWithExit(STATE_IDLE);
    }
}

void LKF_Tavish::exitPlayWithDog()
{
    m_lastBumpedActor = ActorRef();
    m_pendingKind = 0;
    Actor* dog = getDogActor();
    if (dog == nullptr)
        return;
    LKF_EventGeneric roaming;
    if (m_actor != nullptr)
        roaming.setSender(m_actor->getRef());
    roaming.setId(StringID("ROAMING"));
    roaming.setFloatValue(0.001f);
    dog->onEvent(&roaming);
}

// ---- dog order

void LKF_Tavish::updateDogOrder(f32)
{
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    if (m_stateMachine.m_stateChanged || m_dogOrderTargetKind != 0)
    {
        StringID anim;
        switch (m_dogOrderTargetKind)
        {
        case 2:
            anim = StringID(m_stealth ? 0x057F75C8u : 0x3DFE79D1u);
            break;
        case 3:
            anim = StringID(m_stealth ? 0x5FF6955Cu : 0x8A415A51u);
            break;
        default:
            anim = StringID(m_stealth ? "WHISTLE_STEALTH" : "WHISTLE");
            break;
        }
        Actor* target = m_dogOrderTarget.getActor();
        if (m_dogOrderTargetKind == 2)
            target = getDogActor();
        if (target != nullptr && m_actor != nullptr && target != m_actor)
            m_actor->setIsFlipped(target->get2DPos().x < m_actor->get2DPos().x);
        m_dogOrderTarget = ActorRef();
        const CurrentAnim current = getCurrentAnim();
        if (current.id != anim || current.finished || canBeInterrupted())
            playAnim(anim);
        m_dogOrderTargetKind = 0;
        m_actionLock = true;
        return;
    }
    const DOGController* dog = getDogController();
    const CurrentAnim current = getCurrentAnim();
    if ((dog == nullptr || !dog->m_orderVisionActive) && (current.finished || canBeInterrupted()))
    {
        m_pendingKind = 0;
        resetTarget();
        if (m_actor != nullptr)
            m_walkTarget = m_actor->get2DPos();
        m_moveMode = 3;
        changeStateWithExit(STATE_IDLE);
    }
}

void LKF_Tavish::updateLockAndPlayAnim(f32)
{
    const CurrentAnim anim = getCurrentAnim();
    if (!anim.blending && anim.id == m_stateAnim && anim.finished)
    {
        m_moveMode = 0;
        changeStateWithExit(STATE_IDLE);
    }
}

// ---- menu queries

bool LKF_Tavish::isLockedState() const
{
    for (const BasicState* state = m_stateMachine.getState(m_stateMachine.m_currentStateId); state != nullptr;
         state = state->m_parent)
        if (state->m_id == STATE_LOCKED)
            return true;
    return m_stateMachine.m_currentStateId == STATE_LOCKED;
}

bool LKF_Tavish::isOkToOpenWiki()
{
    const u32 state = getCurrentStateId();
    if (state == STATE_HEAL || state == STATE_DEAD)
        return false;
    return !isLockedState() || m_lockAllowsMenus;
}

bool LKF_Tavish::isOkToOpenClue()
{
    if (isLockedState() && !m_lockAllowsMenus)
        return false;
    const u32 state = getCurrentStateId();
    return state != STATE_DEAD && state != STATE_HEAL && !m_optSad;
}

bool LKF_Tavish::isOkToOpenCharactersDiaries()
{
    if (getCurrentStateId() == STATE_DEAD)
        return false;
    if (!isLockedState() || m_lockAllowsMenus)
        return true;
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    return manager != nullptr && manager->getDiariesOpenWhileLocked();
}

// ---- barbed wire

void LKF_Tavish::enterBarbedWire()
{
    Actor* wire = m_interactionActor.getActor();
    if (Actor* cutters = m_carriedItem.getActor(); cutters != nullptr && getCurrentItemType() == k_itemCutters)
    {
        playAnim(StringID(k_animCutStart));
        m_carriedInHand = true;
        AIUtils::setAlpha(cutters, 0.0f);
    }
    if (wire != nullptr && m_actor != nullptr)
    {
        m_actor->setIsFlipped(wire->get2DPos().x < m_actor->get2DPos().x);
        m_walkTarget = m_actor->get2DPos();
    }
    m_touchBegan = false;
    m_moveMode = 0;
    m_actionLock = false;
}

void LKF_Tavish::updateBarbedWire()
{
    Actor* wire = m_interactionActor.getActor();
    if (m_barbedWireMarker1 && wire != nullptr)
    {
        LKF_EventHit cut;
        if (m_actor != nullptr)
            cut.setSender(m_actor->getRef());
        cut.setHitType(HitType::barbedWire);
        cut.setAvoidable(true);
        cut.setSameDepthOnly(true);
        wire->onEvent(&cut);
    }
    Actor* cutters = m_carriedItem.getActor();
    if (m_barbedWireMarker2 && cutters != nullptr && m_actor != nullptr)
    {
        Vec2d pos = m_actor->get2DPos();
        f32 angle = 0.0f;
        (void)getBoneTransform(m_snapBone, pos, &angle);
        if (isFacingLeft())
            angle = -(angle + MTH_PI);
        cutters->setPos(Vec3d(pos.x, pos.y, m_actor->getDepth()));
        cutters->setAngle(angle);
        if (AnimatedComponent* anim = cutters->GetComponent<AnimatedComponent>())
            anim->setAnim(StringID("BREAK"));
        AIUtils::setAlpha(cutters, 1.0f);
        // The hand lets the broken cutters go: they stay where they were put
        // down instead of going back to the waist.
        m_carriedItem = ActorRef();
        m_carriedItemBox = ActorRef();
        m_carriedInHand = false;
        m_barbedWireMarker2 = false;
    }
    const CurrentAnim anim = getCurrentAnim();
    const bool waiting = (anim.id == StringID(k_animCutStart) && !anim.finished) ||
                         (anim.id == StringID("CANNOT_USE") && !canBeInterrupted()) ||
                         (anim.id == StringID(k_animCutCloseToBreak) && !anim.finished && !canBeInterrupted());
    if (!waiting)
    {
        if (anim.id == StringID(k_animCutStart) && anim.finished)
            playAnim(StringID(k_animCutIdle));
        const bool left = isFacingLeft();
        const bool asked =
            m_touchBegan || (!m_actionLock && ((left && m_padStick.x > 0.8f) || (!left && m_padStick.x < -0.8f)));
        const StringID current = getCurrentAnim().id;
        if (asked && (current == StringID(k_animCutIdle) || current == StringID(k_animCut)))
        {
            const Vec2d start(m_touchStartWorldPos.x, m_touchStartWorldPos.y);
            const bool outside = wire == nullptr || !wire->getAABB().contains(start);
            if (outside || canBeInterrupted())
                playAnim(StringID(k_animCutStop));
            else if (!m_actionLock)
            {
                const LKF_BarbedWire* barbed = wire->GetComponent<LKF_BarbedWire>();
                const bool close = barbed != nullptr && barbed->getIsCloseToBreak();
                if (m_animComponent != nullptr)
                    m_animComponent->setAnim(StringID(close ? k_animCutCloseToBreak : k_animCut));
                m_actionLock = true;
            }
        }
    }
    m_barbedWireMarker1 = false;
}

void LKF_Tavish::exitBarbedWire(bool cut)
{
    if (Actor* wire = m_interactionActor.getActor())
    {
        EventGeneric off;
        if (m_actor != nullptr)
            off.setSender(m_actor->getRef());
        off.setId(StringID("TAVISH_OFF"));
        wire->onEvent(&off);
    }
    m_wantedDirection = 0;
    if (m_actor != nullptr)
        m_walkTarget = m_actor->get2DPos();
    m_lastBumpedActor = ActorRef();
    m_actionLock = false;
    m_sideSwipe = false;
    m_interactionRepick = true;
    Actor* cutters = m_carriedItem.getActor();
    if (cutters != nullptr && m_carriedInHand && getCurrentItemType() == k_itemCutters)
    {
        if (cut)
        {
            if (LKF_InteractiveGenComponent* interactive = interactiveOf(m_carriedItem))
                interactive->onRelease();
            AIUtils::setAlpha(cutters, 0.0f);
            m_carriedItem = ActorRef();
            m_carriedItemBox = ActorRef();
        }
        else
            AIUtils::setAlpha(cutters, 1.0f);
    }
    m_carriedInHand = false;
    changeStateWithExit(STATE_IDLE);
}
// ---- drive

void LKF_Tavish::bindToVehicle(Actor& vehicle, const LKF_Vehicle& component)
{
    m_actor->setPos(component.getDriverPos());
    m_actor->createParentBind(true, &vehicle, Bind::Type(1), component.getDriverBone(), true, false, false, false);
    m_actor->setBoundLocalPos(Vec3d(0.0f, 0.0f, component.getDriverDepthOffset()));
    m_driverPlaced = true;
}

void LKF_Tavish::enterDrive()
{
    if (m_actor == nullptr)
        return;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->padRumble(2);
    if (m_physComponent != nullptr)
        m_physComponent->setUpdateDisabled(true);
    m_vehicleActor = m_interactionActor;
    m_driverPlaced = false;
    Actor* vehicle = m_vehicleActor.getActor();
    LKF_Vehicle* component = vehicle != nullptr ? vehicle->GetComponent<LKF_Vehicle>() : nullptr;
    if (component != nullptr)
    {
        component->SetDriverInside(true);
        if (!component->displaysDriver() || !component->isDriverPosSet())
        {
            const f32 depth = m_actor->getDepth() - vehicle->getDepth();
            m_actor->set2DPos(vehicle->get2DPos());
            m_actor->createParentBind(true, vehicle, Bind::Type(0), 0, false, false, false, false);
            m_actor->setBoundLocalPos(Vec3d(0.0f, 0.0f, depth));
            EventShow hide(0.0f);
            m_actor->onEvent(&hide);
            if (Actor* item = m_carriedItem.getActor())
                item->onEvent(&hide);
            setHidden(true);
        }
        else
            bindToVehicle(*vehicle, *component);
    }
    if (DOGController* dog = getDogController())
        dog->SetActivity(k_dogActivityFollow, true);
    m_autoReach = false;
    CameraControllerManager::unregisterSubject(m_cameraManagerId, m_actor->getRef());
    if (vehicle != nullptr)
        CameraControllerManager::registerSubject(m_cameraManagerId, vehicle->getRef(), 0.0f, true, true, false, true);
    m_stateAnim = StringID("WHEEL_IDLE");
    playAnim(m_stateAnim);
    changeStateWithExit(STATE_DRIVE);
}

void LKF_Tavish::updateDrive(f32)
{
    Actor* vehicle = m_vehicleActor.getActor();
    LKF_Vehicle* component = vehicle != nullptr ? vehicle->GetComponent<LKF_Vehicle>() : nullptr;
    if (component == nullptr || m_actor == nullptr)
        return;
    if (component->displaysDriver() && !m_driverPlaced)
    {
        EventShow show(1.0f);
        m_actor->onEvent(&show);
        setHidden(false);
        if (component->isDriverPosSet())
        {
            m_actor->unbindFromParent();
            bindToVehicle(*vehicle, *component);
        }
    }
    if (component->getDriverAnim().isValid() && component->getDriverAnim().getId() != m_vehicleDriverAnim)
    {
        m_vehicleDriverAnim = component->getDriverAnim().getId();
        playAnim(component->getDriverAnim());
    }
    if (m_animComponent != nullptr)
        m_animComponent->setInput(StringID(0x2E6F1DE9u), component->getDriverAimAngle());
    if (!component->isActive())
        exitDrive();
}

void LKF_Tavish::exitDrive()
{
    Actor* vehicle = m_vehicleActor.getActor();
    LKF_Vehicle* component = vehicle != nullptr ? vehicle->GetComponent<LKF_Vehicle>() : nullptr;
    if (component != nullptr && m_actor != nullptr)
    {
        CameraControllerManager::unregisterSubject(m_cameraManagerId, vehicle->getRef());
        CameraControllerManager::registerSubject(m_cameraManagerId, m_actor->getRef(), 0.0f, true, true, false, true);
        component->SetDriverInside(false);
        Vec3d exit = m_actor->getPos();
        if (!component->placesDriverOnExit())
            exit = Vec3d(vehicle->get2DPos().x + component->getInteractionDistance(), vehicle->get2DPos().y,
                         m_actor->getPos().z);
        teleportTo(exit);
    }
    else
        changeStateWithExit(STATE_IDLE);
    EventShow show(1.0f, 0.5f);
    if (m_actor != nullptr)
        m_actor->onEvent(&show);
    if (Actor* item = m_carriedItem.getActor())
        item->onEvent(&show);
}

void LKF_Tavish::onExitDrive()
{
    if (m_actor == nullptr)
        return;
    m_actor->unbindFromParent();
    if (m_physComponent != nullptr)
    {
        m_physComponent->setUpdateDisabled(false);
        m_physComponent->setDisabled(false);
    }
    Actor* vehicle = m_vehicleActor.getActor();
    LKF_Vehicle* component = vehicle != nullptr ? vehicle->GetComponent<LKF_Vehicle>() : nullptr;
    if (component != nullptr)
        component->SetDriverInside(false);
    if (m_savedDepth != k_noSavedDepth)
        restoreSavedDepth();
    else
    {
        f32 depth = 0.02f;
        if (component != nullptr)
            depth = std::min(depth, vehicle->getDepth() + component->getWeaponDepthOffset() + 0.01f);
        m_actor->setDepth(depth);
    }
    if (vehicle != nullptr)
        CameraControllerManager::unregisterSubject(m_cameraManagerId, vehicle->getRef());
    CameraControllerManager::registerSubject(m_cameraManagerId, m_actor->getRef(), 0.0f, true, true, false, true);
    if (getCurrentStateId() != STATE_LOCKED)
        m_interactionRepick = true;
    setHidden(false);
    resetTarget();
    m_vehicleActor = ActorRef();
}
void LKF_Tavish::putGazMask() {}
void LKF_Tavish::removeGazMask() {}
} // namespace ZOR
