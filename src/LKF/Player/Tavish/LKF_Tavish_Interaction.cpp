#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/Dialog.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Player/Tavish/SubStates/GoDepthState.h"
#include "LKF/Player/Tavish/SubStates/PushPullState.h"
#include "core/math/Angle.h"
#include "core/math/MathTools.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysWorld.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
using namespace TavishState;

// Item types the interaction code treats by role.
constexpr u32 ItemGrenade = 1;
constexpr u32 ItemLever = 6;
constexpr u32 ItemLadder = 9;
constexpr u32 ItemHandle = 10;
constexpr u32 ItemWheel = 12;
constexpr u32 ItemDraggable = 14;
constexpr u32 ItemBarbedWire = 15;
constexpr u32 ItemWireCutters = 19;
constexpr u32 ItemLowDraggable = 20;
constexpr u32 ItemNotWithHeavy = 22;
constexpr u32 ItemWheelHandle = 23;
constexpr u32 ItemHeavyDraggable = 24;
constexpr u32 ItemButton = 27;
constexpr u32 ItemUseSpecial = 33;
constexpr u32 ItemReceptacle = 34;

// The detector list is walked with a byte index: at most this many entries.
constexpr u32 MaxDetectorEntries = 255;
// The animation an interactive of item type 27 must have finished.
constexpr u32 ButtonReadyAnim = 0xBE8B958Eu;
// Layer-0 animation during which the hand angle turns the shortest way.
constexpr u32 HandToWaistAnim = 0xDE3E8F64u;
constexpr f32 DropImpulseX = 2.25f;
constexpr f32 DropImpulseY = 7.5f;
constexpr f32 ButtonOffset = 0.23f;

LKF_InteractiveGenComponent* interactiveOn(const Actor* actor)
{
    return actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
}

u32 itemTypeOf(const ActorRef& ref)
{
    const LKF_InteractiveGenComponent* interactive = interactiveOn(ref.getActor());
    return interactive != nullptr ? interactive->getItemType() : 0u;
}

bool isDraggableType(u32 itemType)
{
    return itemType == ItemDraggable || itemType == ItemLowDraggable || itemType == ItemHeavyDraggable;
}

// The detector's list size, limited to what a byte index reaches.
u32 detectorEntryCount(const PhantomDetectorComponent* detector)
{
    return detector != nullptr ? std::min(detector->getActorsInsideCount(), MaxDetectorEntries) : 0u;
}

void sendDisplayEvent(const ActorRef& ref)
{
    Actor* actor = ref.getActor();
    if (actor == nullptr)
        return;
    LKF_InteractiveDisplayEvent display;
    display.setDisplay(true);
    actor->onEvent(&display);
}
} // namespace

LKF_Tavish::BoxMatch LKF_Tavish::matchSpawnerBox(const Actor* actor) const
{
    BoxMatch match;
    const LKF_InteractiveContainer* box = actor->GetComponent<LKF_InteractiveContainer>();
    if (box == nullptr)
        return match;
    match.carried = m_carriedItem.getActor() != nullptr && box->getSpawnedItemType() == getCurrentItemType();
    match.heavy = box->isItemInHands() && m_heavyItem.getActor() != nullptr &&
                  box->getSpawnedItemType() == getCurrentHeavyItemType();
    return match;
}

bool LKF_Tavish::isGoDepthReady() const
{
    return m_goDepthState == nullptr || m_goDepthState->m_coolDown <= 0.0f;
}

ActorRef LKF_Tavish::findBestInteraction(bool showFeedback, ActorRef& padBest, bool& dropAllowed, bool fromTouch)
{
    dropAllowed = true;
    padBest = ActorRef();
    ActorRef best;
    u32 bestPriority = 0;
    f32 bestDistance = 1000.0f;
    u32 padBestPriority = 0;
    bool matchingContainer = false;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const f32 range = tpl != nullptr ? tpl->m_interactionRange : 0.5f;
    const bool left = isFacingLeft();
    const Vec2d selfPos = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    InputAdapter* input = InputAdapter::getptr();
    const bool padConnected = input != nullptr && input->isGamePadConnected();

    const u32 count = detectorEntryCount(m_interactionDetector);
    for (u32 i = 0; i < count; ++i)
    {
        const ActorRef& ref = m_interactionDetector->getActorsInside()[i];
        Actor* actor = ref.getActor();
        if (actor == nullptr || ref == m_groundActor)
            continue;
        const LKF_InteractiveGenComponent* interactive = interactiveOn(actor);
        if (interactive == nullptr || !interactive->isActive() || !interactive->isFree() ||
            !interactive->isUsableByPlayer() || !interactive->isEnabled() ||
            (interactive->isSingleUse() && interactive->isActivated()))
            continue;
        const u32 itemType = interactive->getItemType();
        const Vec2d pos = actor->get2DPos();
        if (itemType == ItemLadder)
        {
            LKF_Ladder* ladder = actor->GetComponent<LKF_Ladder>();
            if (ladder != nullptr && ladder->isMoving())
                continue;
        }
        else
        {
            const f32 dx = pos.x + interactive->getOffsetX() - selfPos.x;
            const bool behind = left ? dx > 0.0f : dx < 0.0f;
            if (behind && dx * dx > range * range)
                continue;
        }
        const u32 kind = interactive->getInteractKind();
        if ((itemType == ItemButton && !interactive->isAnimFinished(StringID(ButtonReadyAnim))) ||
            (kind == LKF_InteractiveGenComponent::Kind_GrabOption && !interactive->getKindOptionPlayer()) ||
            (kind == LKF_InteractiveGenComponent::Kind_GoDepth && !isGoDepthReady()))
            continue;
        if (interactive->getEntryPos().y < selfPos.y - 1.0f && actor->GetComponent<LKF_Ladder>() == nullptr &&
            actor->GetComponent<LKF_Dialog>() == nullptr && !interactive->getLevelFlag())
            continue;
        const BoxMatch match = matchSpawnerBox(actor);
        if (match.carried)
        {
            matchingContainer = true;
            continue;
        }
        if (match.heavy)
        {
            dropAllowed = false;
            continue;
        }
        const u32 priority = interactive->getItemPriority();
        if (padConnected)
        {
            const i32 padCode = interactive->getPadCode();
            if ((padCode == -1 || padCode == 0) &&
                (ref == m_climbableActor || !interactive->getLevelFlag() || itemType == ItemLadder) &&
                priority > padBestPriority)
            {
                padBestPriority = priority;
                padBest = ref;
            }
            if (padCode != -1 && padCode != 1)
                continue;
        }
        const f32 distance = left ? std::fabs(pos.x + 0.5f - selfPos.x) : std::fabs(pos.x - 0.5f - selfPos.x);
        if (priority > bestPriority || (priority == bestPriority && distance < bestDistance))
        {
            best = ref;
            bestPriority = priority;
            bestDistance = distance;
        }
    }

    Actor* bestActor = best.getActor();
    if (showFeedback)
    {
        const LKF_InteractiveGenComponent* interactive = interactiveOn(bestActor);
        if (bestActor != nullptr && best != m_ignoredActor && interactive != nullptr &&
            interactive->agreesToDisplayFeedback(m_actor) && !checkProximity() &&
            !(m_heavyItem.getActor() != nullptr && interactive->getItemType() == ItemNotWithHeavy))
        {
            if (interactive->getItemType() == ItemLadder)
                clearFeedbacks(true);
            displayFeedback(bestActor, true);
        }
        else if (!m_digGround)
            clearFeedbacks(false);
    }
    else if (bestActor == nullptr && fromTouch)
    {
        if (matchingContainer)
            sendDisplayEvent(m_carriedItem);
        else if (!dropAllowed)
            sendDisplayEvent(m_heavyItem);
    }
    return bestActor != nullptr ? best : ActorRef();
}

bool LKF_Tavish::handleThisInteraction(ActorRef target, bool dropAllowed, bool force)
{
    Actor* targetActor = target.getActor();
    if (targetActor != nullptr)
    {
        if (!checkUseConditions(target) && !m_actionLock)
        {
            changeStateWithExit(STATE_REFUSED);
            return false;
        }
        LKF_InteractiveGenComponent* interactive = interactiveOn(targetActor);
        if (interactive == nullptr || !interactive->isFree())
            return !dropAllowed || dropTest();
        const u32 itemType = interactive->getItemType();
        if (itemType == ItemLadder ||
            (itemType == ItemUseSpecial && interactive->getInteractKind() != LKF_InteractiveGenComponent::Kind_Use))
            return false;
        const u32 kind =
            itemType == ItemUseSpecial ? u32(LKF_InteractiveGenComponent::Kind_Use) : interactive->getInteractKind();
        computeInteraction(target, DRCInteractType(kind), false, false);
        const bool heavyUse = kind == LKF_InteractiveGenComponent::Kind_Use && itemType == ItemReceptacle;
        const bool handsFree = m_carriedItem.getActor() == nullptr || heavyUse || !m_carriedInHand;
        const bool kindAllowed = !m_heavyItemUse || (kind != LKF_InteractiveGenComponent::Kind_Grab &&
                                                     kind != LKF_InteractiveGenComponent::Kind_Receptacle &&
                                                     kind != LKF_InteractiveGenComponent::Kind_GrabOption);
        if (force || (handsFree && kindAllowed))
        {
            setWantedTarget(target);
            m_touchedInteractive = target;
            m_interactionActor = target;
            if (m_heavyItem.getActor() == nullptr || itemType == ItemReceptacle)
            {
                if (kind == LKF_InteractiveGenComponent::Kind_Use)
                {
                    ComputeAutoReach(target, itemType != ItemWheel);
                    m_feedbackEnabled = false;
                    changeStateWithExit(STATE_IDLE);
                }
                else if (kind == LKF_InteractiveGenComponent::Kind_Dog)
                {
                    if (m_carriedItem.getActor() != nullptr)
                        ComputeAutoReach(target, false);
                }
                else if (kind == LKF_InteractiveGenComponent::Kind_Grab ||
                         (kind == LKF_InteractiveGenComponent::Kind_GrabOption && interactive->getKindOptionPlayer()))
                {
                    const DOGController* dog = LKF_Tavish::getDogController();
                    if (dog != nullptr && dog->getObeyTarget() == target)
                        LKF_Tavish::sendDogOrder(m_actor, LKF_EventObeyLD::sitIdle);
                    ComputeAutoReach(target, false);
                }
            }
        }
        if (heavyUse || !dropAllowed)
            return true;
        return dropTest();
    }
    return !dropAllowed || dropTest();
}

bool LKF_Tavish::dropTest()
{
    const LKF_InteractiveGenComponent* heavy = interactiveOf(m_heavyItem);
    if (m_heavyItem.getActor() != nullptr && checkDropFreeSpace() && heavy != nullptr && heavy->isDroppable())
    {
        changeStateWithExit(STATE_DROP);
        return false;
    }
    return true;
}

bool LKF_Tavish::checkInteraction(bool onlyOwnKinds)
{
    const u32 state = getCurrentStateId();
    const u32 count = detectorEntryCount(m_interactionDetector);
    for (u32 i = 0; i < count; ++i)
    {
        const ActorRef& ref = m_interactionDetector->getActorsInside()[i];
        if (m_ignoredActor.isValid() && ref == m_ignoredActor)
            break;
        Actor* actor = ref.getActor();
        const LKF_InteractiveGenComponent* interactive = interactiveOn(actor);
        if (interactive == nullptr)
        {
            m_pendingKind = 0;
            continue;
        }
        if ((!interactive->isFree() && ref != m_wantedTarget) || !interactive->isUsableByPlayer() ||
            (interactive->isSingleUse() && interactive->isActivated()))
            continue;
        const LKF_DraggableObject* draggable = actor->GetComponent<LKF_DraggableObject>();
        if (draggable != nullptr && draggable->getIsMoving())
            continue;
        const BoxMatch match = matchSpawnerBox(actor);
        if (match.carried || match.heavy)
            continue;
        const u32 kind = interactive->getInteractKind();
        if (onlyOwnKinds && (kind == 9 || kind == 11 || kind == 17 || kind == 8 || kind == 10 || kind == 22))
            continue;
        const bool touched = ref == m_touchedInteractive;
        switch (kind)
        {
        case 9:
        case 19:
        case 8:
        case 10:
        case 22:
            if (kind == 22 && !interactive->getKindOptionPlayer())
            {
                m_pendingKind = 0;
                break;
            }
            m_pendingKind = kind;
            if (touched)
            {
                m_interactionActor = ref;
                return true;
            }
            break;
        case 11:
            if (touched)
            {
                m_interactionActor = ref;
                m_pendingKind = 11;
                return true;
            }
            break;
        case 17:
            m_pendingKind = 17;
            if (touched && isGoDepthReady())
            {
                m_interactionActor = ref;
                m_padNeutral = false;
                m_goDepthRequest = true;
                return true;
            }
            break;
        case 23:
            if (m_heavyItem.getActor() != nullptr &&
                (state == STATE_IDLE || state == STATE_MOVE || (state == STATE_USE && m_heavyItemUse)))
            {
                m_interactionActor = ref;
                m_pendingKind = 23;
                return true;
            }
            break;
        default:
            m_pendingKind = 0;
            break;
        }
    }
    return false;
}

bool LKF_Tavish::checkProximity()
{
    if (m_actor == nullptr || m_physComponent == nullptr || !m_physComponent->isSticked())
        return false;
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return false;
    const Vec2d pos = m_actor->get2DPos();
    const Vec2d from(pos.x + (isFacingLeft() ? -1.0f : 1.0f), pos.y + 0.5f);
    RayCastContacts contacts;
    return world->rayCastEnvironment(from, Vec2d(from.x, pos.y - 0.5f), 2u, m_actor->getDepth(), contacts) &&
           contacts.size() > 0;
}

void LKF_Tavish::resetInteraction()
{
    m_pendingKind = 0;
    m_interactionActor = ActorRef();
}

void LKF_Tavish::updateIsBlockingContact()
{
    m_blockingContact = false;
    if (m_wallKind < 1 || m_wallKind > 4)
        return;
    const bool facing = (m_wallKind == 1 || m_wallKind == 3) ? isFacingLeft() : !isFacingLeft();
    m_blockingContact = facing && !m_wallClear && !m_autoReach;
}

bool LKF_Tavish::getBoneTransform(i32 bone, Vec2d& pos, f32* angle) const
{
    if (m_animComponent == nullptr || bone < 0 || !m_animComponent->getBonePos(u32(bone), pos))
        return false;
    return angle == nullptr || m_animComponent->getBoneAngle(u32(bone), *angle);
}

void LKF_Tavish::updateItemInHand(f32 dt)
{
    Actor* item = m_carriedItem.getActor();
    const LKF_InteractiveGenComponent* interactive = interactiveOn(item);
    if (item == nullptr || interactive == nullptr || !interactive->canBeKeptAtWaist())
        return;
    Vec2d snapPos;
    if (m_animComponent == nullptr || m_snapBone < 0 || !m_animComponent->getBonePos(u32(m_snapBone), snapPos))
        return;
    item->setPos(Vec3d(snapPos, m_actor->getDepth()));
    f32 snapAngle = 0.0f;
    if (!m_animComponent->getBoneAngle(u32(m_snapBone), snapAngle))
        return;
    const f32 hand = snapAngle + interactive->getHandCarryAdjustAngle(isFacingLeft());
    f32 waist = 0.0f;
    Vec2d waistPos;
    getBoneTransform(m_waistBone, waistPos, &waist);
    m_handBlend = std::clamp(m_handBlend + 5.0f * dt, 0.0f, 1.0f);
    const StringID anim = m_animComponent->getLastAnimSet();
    f32 angle;
    if (anim == StringID(HandToWaistAnim))
        angle = hand + m_handBlend * getShortestAngleDelta(hand, waist + MTH_PI);
    else if (anim == StringID("LEVER_PLUG"))
        angle = hand;
    else if (m_handBlend >= 1.0f)
        angle = hand + MTH_PI;
    else
        angle = hand + m_handBlend * (waist + MTH_PI - hand);
    item->setAngle(angle);
}

void LKF_Tavish::updateItemAtWaist(f32)
{
    Actor* item = m_carriedItem.getActor();
    const LKF_InteractiveGenComponent* interactive = interactiveOn(item);
    if (item == nullptr || interactive == nullptr || m_actor == nullptr)
        return;
    if (interactive->getItemType() == ItemGrenade)
    {
        EventGeneric hold;
        hold.setId(StringID("HOLDGRENADE"));
        m_actor->onEvent(&hold);
    }
    item->setIsFlipped(interactive->getEnteringFlipFromActorWhenGrabbed(isFacingLeft()));
    Vec2d waistPos;
    f32 waistAngle = 0.0f;
    if (!getBoneTransform(m_waistBone, waistPos, &waistAngle))
        return;
    const Vec2d offset = interactive->getWaistOffset().Rotate(item->getAngle());
    item->setPos(Vec3d(waistPos + offset, m_actor->getDepth()));
    f32 angle = waistAngle;
    if (interactive->getWaistFlip() && !item->isFlipped())
        angle += MTH_PI;
    item->setAngle(angle + interactive->getWaistCarryAdjustAngle(isFacingLeft()));
}

bool LKF_Tavish::updateItemHeavy()
{
    Actor* item = m_heavyItem.getActor();
    if (item == nullptr)
        return false;
    Vec2d snapPos;
    f32 snapAngle = 0.0f;
    if (getBoneTransform(m_snapBone, snapPos, &snapAngle))
    {
        // While a U-turn swaps the character's facing, the item keeps its own
        // until it is turned with it.
        const bool turning = getCurrentStateId() == STATE_UTURN && item->isFlipped() != isFacingLeft();
        const bool addHalfTurn = turning ? !item->isFlipped() : isFacingLeft();
        item->setPos(Vec3d(snapPos, m_actor->getDepth()));
        item->setAngle(snapAngle + (addHalfTurn ? MTH_PI : 0.0f));
    }
    return true;
}

void LKF_Tavish::dropItem(ActorRef& item, u32 status, bool noImpulse)
{
    const bool isHeavy = item.isValid() && item == m_heavyItem;
    if (Actor* actor = item.getActor())
    {
        if (!noImpulse)
        {
            if (PhysComponent* phys = actor->GetComponent<PhysComponent>())
            {
                phys->setDisabled(false);
                phys->addImpulse(Vec2d(isFacingLeft() ? DropImpulseX : -DropImpulseX, DropImpulseY));
            }
            const LKF_Tavish_Template* tpl = getTavishTemplate();
            if (m_soundComponent != nullptr && tpl != nullptr && tpl->m_dropSound.isValid())
                m_soundComponent->playSound(tpl->m_dropSound);
        }
        if (LKF_InteractiveGenComponent* interactive = interactiveOn(actor))
        {
            interactive->onRelease();
            interactive->setStatus(status);
        }
        AIUtils::setAlwaysActive(actor, false);
    }
    // The box link goes with the item it belongs to: a heavy item's box must
    // not outlive it (a checkpoint load would spawn a new one in hand), and
    // the carried item keeps its own box.
    if (isHeavy)
        m_heavyItemBox = ActorRef();
    else
        m_carriedItemBox = ActorRef();
    m_carriedInHand = false;
    item = ActorRef();
}

void LKF_Tavish::dropCurrentItem()
{
    dropItem(m_heavyItem, 0, false);
    dropItem(m_carriedItem, 0, false);
}

void LKF_Tavish::askToSpawnNewItem(ActorRef box, bool fromCheckpoint)
{
    Actor* boxActor = box.getActor();
    LKF_InteractiveContainer* container =
        boxActor != nullptr ? boxActor->GetComponent<LKF_InteractiveContainer>() : nullptr;
    if (container == nullptr || m_actor == nullptr)
        return;
    const Vec3d pos = m_actor->getPos();
    if (container->isItemInHands())
    {
        m_heavyItemPending = true;
        m_heavyItem = container->getSpawnedItem(container->spawn(pos));
        m_heavyItemBox = box;
        return;
    }
    m_carriedItemPending = true;
    if (!fromCheckpoint)
        m_carriedInHand = true;
    m_carriedItem = container->getSpawnedItem(container->spawn(Vec3d(pos.x, pos.y + 0.1f, pos.z)));
    m_carriedItemBox = box;
}

void LKF_Tavish::updateItemSpawned(bool& pending, ActorRef& item, ActorRef& box)
{
    Actor* actor = item.getActor();
    if (!pending || actor == nullptr || !actor->hasStatus(Pickable::Status_Loaded) ||
        actor->hasStatus(Pickable::Status_Loading))
        return;
    pending = false;
    AIUtils::setAlwaysActive(actor, true);
    if (PhysComponent* phys = actor->GetComponent<PhysComponent>())
    {
        phys->resetForces();
        if (phys->IsClassCRC(StickToPolylinePhysComponent::GetClassCRCStatic()))
            static_cast<StickToPolylinePhysComponent*>(phys)->resetTorque();
        phys->setSpeed(Vec2d(0.0f, 0.0f));
        phys->setDisabled(true);
    }
    if (LKF_InteractiveGenComponent* interactive = interactiveOn(actor))
    {
        interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
        interactive->onGrab();
        box = interactive->getSpawnerRef();
    }
    EventInteractionQuery query;
    query.setInteraction(4);
    query.setInteractor(m_actor);
    actor->onEvent(&query);
}

void LKF_Tavish::ChangeItemAlpha(f32 alpha)
{
    for (const ActorRef* ref : {&m_carriedItem, &m_heavyItem})
    {
        Actor* item = ref->getActor();
        if (item == nullptr)
            continue;
        AIUtils::setAlpha(item, alpha);
        AIUtils::ActorBindIterator children(item);
        while (Actor* child = children.getNextChild())
            AIUtils::setAlpha(child, alpha);
    }
}

void LKF_Tavish::enterLockAndPlayAnim(StringID anim)
{
    if (m_actor != nullptr)
        m_savedDepth = m_actor->getDepth();
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    m_ownInteractiveOffRequest = true;
    m_carriedInHand = false;
    m_pendingKind = 0;
    m_walkTarget = Vec2d(0.0f, 0.0f);
    resetTarget();
    m_touchHeld = false;
    m_lockedAnim = anim.getId();
    // It is also the state animation, which the locked state waits for: an
    // earlier state's own would keep the character locked.
    m_stateAnim = anim;
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(anim);
    changeStateWithExit(STATE_LOCK_AND_PLAY_ANIM);
}

bool LKF_Tavish::isDragging() const
{
    return getCurrentStateId() == STATE_USE && isDraggableType(itemTypeOf(m_interactionActor));
}

bool LKF_Tavish::isOnLadder() const
{
    return getCurrentStateId() == STATE_USE && itemTypeOf(m_interactionActor) == ItemLadder;
}

bool LKF_Tavish::isInRectangle(const Vec2d& point, const Vec2d& min, const Vec2d& max)
{
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y;
}

u32 LKF_Tavish::getCurrentItemType() const
{
    return itemTypeOf(m_carriedItem);
}

u32 LKF_Tavish::getCurrentHeavyItemType() const
{
    return itemTypeOf(m_heavyItem);
}

bool LKF_Tavish::ItemAtWaistIsType(u32 type) const
{
    return m_carriedItem.getActor() != nullptr && !m_carriedItemPending && getCurrentItemType() == type;
}

// ---- interaction start and approach

void LKF_Tavish::handleInteraction(bool onlyOwnKinds)
{
    if (checkInteraction(onlyOwnKinds))
        computeInteraction(m_interactionActor, DRCInteractType(m_pendingKind), false, false);
}

void LKF_Tavish::startUse()
{
    clearFeedbacks(true);
    changeStateWithExit(STATE_USE);
}

void LKF_Tavish::computeUse(ActorRef target, bool touching)
{
    Actor* targetActor = target.getActor();
    const LKF_InteractiveGenComponent* interactive = interactiveOn(targetActor);
    if (interactive == nullptr)
        return;
    const bool heavy = m_heavyItem.getActor() != nullptr;
    const u32 itemType = interactive->getItemType();
    switch (itemType)
    {
    case ItemLever:
    {
        const LKF_Lever* lever = targetActor->GetComponent<LKF_Lever>();
        const bool ready = lever == nullptr || lever->isReady();
        if (!touching || !checkUseConditions(target) || !ready || heavy)
            return;
        if (getCurrentItemType() != ItemHandle && m_carriedInHand && m_carriedItem.getActor() != nullptr)
            dropItem(m_carriedItem, LKF_InteractiveGenComponent::Status_Free, true);
        startUse();
        return;
    }
    case ItemLadder:
        if (touching && !heavy)
        {
            m_actor->setDepth(targetActor->getDepth());
            startUse();
        }
        return;
    case 11:
    case ItemDraggable:
    case ItemLowDraggable:
    case 26:
    case ItemButton:
    case 51:
    case 53:
    case 55:
    case 57:
        if (touching)
            startUse();
        return;
    case ItemWheel:
    {
        const LKF_Wheel* wheel = targetActor->GetComponent<LKF_Wheel>();
        const bool ready = wheel == nullptr || wheel->isReady();
        if (touching && checkUseConditions(target) && ready && !heavy)
            startUse();
        return;
    }
    case ItemBarbedWire:
    case ItemReceptacle:
        if (touching && checkUseConditions(target))
            startUse();
        return;
    case ItemUseSpecial:
        return;
    default:
        if (getCurrentStateId() != STATE_USE)
            startUse();
        return;
    }
}

void LKF_Tavish::computeInteraction(ActorRef target, DRCInteractType kind, bool, bool forced)
{
    setWantedTarget(ActorRef());
    Actor* targetActor = target.getActor();
    if (targetActor == nullptr || m_actor == nullptr)
        return;
    const bool touching = m_lastBumpedActor.isValid() && m_lastBumpedActor == target;
    LKF_InteractiveGenComponent* interactive = interactiveOn(targetActor);
    switch (kind)
    {
    case DRCInteract_Grab:
    case DRCInteract_GrabAlt:
    {
        if (!(touching || forced))
            return;
        // A forced grab skips the interaction choice's checks, not this one.
        if (interactive != nullptr && !interactive->isGrabbableNow())
            return;
        Actor* carried = m_carriedItem.getActor();
        const DOGController* dog = LKF_Tavish::getDogController();
        const bool dogHoldsTarget = dog != nullptr && dog->hasItemInMouth() && dog->getItemInMouth() == target;
        if (carried != nullptr && m_carriedItemBox.isValid() && target == m_carriedItemBox &&
            (interactive == nullptr || interactive->canBeKeptAtWaist()) && !dogHoldsTarget)
        {
            // The carried item's own box: one of the same kind has nothing
            // new to give; otherwise the carried item goes back to it, which
            // can give it again.
            const LKF_InteractiveContainer* box = targetActor->GetComponent<LKF_InteractiveContainer>();
            if (box != nullptr && box->getItemPath() == carried->getTemplatePath())
                return;
            dropItem(m_carriedItem, LKF_InteractiveGenComponent::Status_Free, true);
            carried->requestDestruction();
        }
        changeStateWithExit(STATE_GRAB);
        return;
    }
    case DRCInteract_Use:
    {
        if (interactive == nullptr)
            return;
        if ((m_wantedDirection == TavishDirection::Up || m_padUpRequest) && interactive->isClimbable() &&
            m_heavyItem.getActor() == nullptr)
        {
            if ((m_wallKind == 3 || m_wallKind == 4) && !m_wallClear)
            {
                if (m_wallActor == target && m_wallActor != m_lastClimbedActor)
                {
                    m_padAction = m_padUpRequest ? 1u : 0u;
                    m_padUpRequest = false;
                    changeStateWithExit(STATE_CLIMB);
                }
                return;
            }
            m_wantedDirection = TavishDirection::None;
        }
        computeUse(target, touching);
        return;
    }
    case DRCInteract_Dog:
    {
        if (m_heavyItem.getActor() != nullptr)
            return;
        if (m_carriedItem.getActor() != nullptr && m_carriedInHand)
        {
            if (touching)
                enterGive();
            else
            {
                m_dogGiveRequest = true;
                LKF_Tavish::sendDogOrder(m_actor, LKF_EventObeyLD::sitIdle);
            }
            return;
        }
        if (m_stealth)
            return;
        if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
        {
            LKF_EventPetOrder pet;
            pet.setSender(m_actor->getRef());
            pet.setPetting(true);
            events->broadcastEvent(&pet);
        }
        m_playWithDogRequest = true;
        changeStateWithExit(STATE_PLAY_WITH_DOG);
        return;
    }
    case DRCInteract_GoDepth:
    {
        if (interactive == nullptr)
            return;
        const u32 swipe = interactive->getVerticalSwipe();
        if ((swipe == 0 && m_wantedDirection == TavishDirection::Down) ||
            (swipe == 1 && m_wantedDirection == TavishDirection::Up) ||
            !interactive->hasFlag(LKF_InteractiveGenComponent::Flag_NoGenericOnGoDepth))
            return;
        m_interactionActor = target;
        changeStateWithExit(STATE_GODEPTH);
        return;
    }
    case DRCInteract_Receptacle:
        if (!touching)
            return;
        if (interactive != nullptr && interactive->getItemType() == ItemReceptacle)
        {
            computeUse(target, touching);
            return;
        }
        {
            EventGeneric on;
            on.setSender(m_actor->getRef());
            on.setId(StringID("ON"));
            targetActor->onEvent(&on);
        }
        m_lastBumpedActor = ActorRef();
        return;
    case DRCInteract_PutDown:
        if (touching && interactiveOf(m_heavyItem) != nullptr)
            changeStateWithExit(STATE_DROP);
        return;
    default:
        return;
    }
}

bool LKF_Tavish::checkUseConditions(ActorRef target)
{
    Actor* targetActor = target.getActor();
    LKF_InteractiveGenComponent* interactive = interactiveOn(targetActor);
    if (targetActor == nullptr || interactive == nullptr)
        return true;
    const u32 carriedType = getCurrentItemType();
    switch (interactive->getItemType())
    {
    case ItemLever:
    {
        if (!interactive->isActive())
            return false;
        const LKF_Lever* lever = targetActor->GetComponent<LKF_Lever>();
        if (lever == nullptr)
            return true;
        if (lever->isSingleUse() && lever->isActivated())
            return false;
        return !lever->isBroken() || carriedType == ItemHandle ||
               (m_carriedItem.getActor() != nullptr && lever->acceptsItem(carriedType));
    }
    case ItemWheel:
    {
        const LKF_Wheel* wheel = targetActor->GetComponent<LKF_Wheel>();
        if (wheel == nullptr)
            return true;
        return !(wheel->needsHandle() && carriedType != ItemWheelHandle) && !wheel->isOneShotDone();
    }
    case ItemBarbedWire:
        return carriedType == ItemWireCutters;
    case ItemReceptacle:
    {
        LKF_Receptacle* receptacle = targetActor->GetComponent<LKF_Receptacle>();
        if (receptacle == nullptr)
            return false;
        const bool emptyHanded = m_heavyItem.getActor() == nullptr && m_carriedItem.getActor() == nullptr;
        if (emptyHanded && receptacle->isThereItemInPlace())
            return true;
        const u32 type = m_heavyItem.getActor() != nullptr ? getCurrentHeavyItemType() : carriedType;
        if (receptacle->isGoodType(type) || receptacle->isBadAuthorizeType(type))
            return true;
        receptacle->onBadItem(emptyHanded);
        if (!receptacle->isBubbleOpen())
            receptacle->setStatus(LKF_InteractiveGenComponent::Status_Free);
        else
            clearFeedbacks(true);
        return false;
    }
    default:
        return true;
    }
}

Vec2d LKF_Tavish::getInteractionOffset(ActorRef target, bool nearSide)
{
    Actor* targetActor = target.getActor();
    if (targetActor == nullptr || m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    const Vec2d self = m_actor->get2DPos();
    const Vec2d there = targetActor->get2DPos();
    const bool leftOfTarget = self.x < there.x;
    bool fromLeft = leftOfTarget;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const f32 nearDistance = tpl != nullptr ? tpl->m_interactionOffset : 0.5f;
    if (nearSide && std::fabs(there.x - self.x) < nearDistance)
        fromLeft = isFacingLeft();
    m_approachFromLeft = fromLeft;

    const LKF_InteractiveGenComponent* interactive = interactiveOn(targetActor);
    const f32 d = interactive != nullptr ? interactive->getInteractionDistance() : 0.0f;
    const u32 itemType = interactive != nullptr ? interactive->getItemType() : 0u;
    const u32 side = interactive != nullptr ? interactive->getSide() : 0u;
    Vec2d offset(fromLeft ? d : -d, 0.0f);
    if (itemType == ItemLadder)
    {
        offset.x = self.y > there.y ? d : -d;
        if (const LKF_Ladder* ladder = targetActor->GetComponent<LKF_Ladder>())
        {
            if (!ladder->isTopEntry() && ladder->isMirror())
                offset.x = -offset.x;
            else if (ladder->isTopEntry() && ladder->isTop())
                offset.x = 0.2f;
        }
        offset.y = self.y - there.y;
    }
    else if (itemType == ItemDraggable || itemType == ItemLowDraggable)
    {
        const LKF_DraggableObject* draggable = targetActor->GetComponent<LKF_DraggableObject>();
        Vec2d base(d, 0.0f);
        m_pushPullState->getInteractionOffsetUsingCurAngle(base, targetActor);
        const u32 mode = draggable != nullptr ? draggable->getMoveMode() : LKF_DraggableObject::Move_Both;
        const bool canLeft = draggable == nullptr || draggable->canMoveLeft();
        const bool canRight = draggable == nullptr || draggable->canMoveRight();
        if (fromLeft)
            offset = ((canLeft && mode != 0) || (mode != 1 && canRight)) ? base : -base;
        else if (canLeft && mode != 1)
            offset = -base * 0.9f;
        else
            offset = (mode == 0 || !canRight) ? base * 0.9f : -base * 0.9f;
    }
    else if (itemType == ItemButton)
    {
        if (side == 1)
            return Vec2d(0.0f, 0.0f);
        if (side == 2)
            return Vec2d(ButtonOffset, 0.0f);
        return Vec2d(fromLeft ? 0.0f : ButtonOffset, 0.0f);
    }
    if (side == 2)
        offset.x = std::fabs(offset.x);
    else if (side == 1)
        offset.x = -std::fabs(offset.x);
    if (interactive != nullptr && interactive->isClimbable() && m_wantedDirection == TavishDirection::Up)
        offset = Vec2d(leftOfTarget ? -1.5f : 1.4f, 0.0f);
    return offset;
}

void LKF_Tavish::ComputeAutoReach(ActorRef target, bool nearSide)
{
    Actor* targetActor = target.getActor();
    const LKF_InteractiveGenComponent* interactive = interactiveOn(targetActor);
    if (interactive != nullptr && interactive->getAutoReach())
    {
        m_walkTarget = targetActor->get2DPos() + getInteractionOffset(target, nearSide);
        const LKF_Tavish_Template* tpl = getTavishTemplate();
        m_autoReachTimer = tpl != nullptr ? tpl->m_autoReachTime : 3.0f;
        m_autoReach = true;
    }
    else
    {
        m_walkTarget = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
        m_autoReach = false;
    }
    m_goDepthPadFlag = false;
}

// ---- drop room and giving to the dog

bool LKF_Tavish::checkDropFreeSpace()
{
    if (m_actor == nullptr)
        return true;
    const Vec2d feet = m_actor->get2DPos();
    const Vec2d from(feet.x, feet.y + 1.5f);
    AIUtils::SRayCastContactInfo contact;
    const f32 sign = isFacingLeft() ? -1.0f : 1.0f;
    if (!AIUtils::RayCast_GetClosestCollision(from, Vec2d(1.5f * sign, 0.0f), m_actor->getDepth(), contact,
                                              AIUtils::NoEdge, 0u, 2u) ||
        std::fabs(contact.m_pos.x - feet.x) >= 1.0f)
        return true;
    m_actor->setIsFlipped(!m_actor->isFlipped());
    changeStateWithExit(STATE_DROP);
    return false;
}

void LKF_Tavish::enterGive()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
    if (dog != nullptr && m_actor != nullptr)
    {
        m_dogGiveRequest = true;
        LKF_Tavish::sendDogOrder(m_actor, LKF_EventObeyLD::sitIdle);
        m_actor->setIsFlipped(dog->get2DPos().x < m_actor->get2DPos().x);
    }
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(StringID("DOG_ITEM_GIVE"));
    m_actionLock = true;
    changeStateWithExit(STATE_GIVE);
}
} // namespace ZOR
