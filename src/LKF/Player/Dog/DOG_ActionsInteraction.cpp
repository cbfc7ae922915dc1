#include "LKF/Player/Dog/DOG_ActionsInteraction.h"

#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "core/math/MathTools.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventShow.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
// Animations of the dog.
constexpr u32 AnimDig = 0x5940CF32u;
constexpr u32 AnimHit = 0xAA483873u;
constexpr u32 AnimAlert = 0xFC559952u;
constexpr u32 AnimBackAndBark = 0x21310A77u;
constexpr u32 AnimOnTheBackLoop = 0x74001721u;
constexpr u32 AnimSitCaress = 0x9FFC27D4u;
constexpr u32 AnimWantToPlay = 0xE851A606u;
constexpr u32 AnimBarkUp = 0x7F2DCC2Du;
constexpr u32 AnimSitPuzzle = 0xD80B0BC0u;
constexpr u32 AnimBarkDown = 0x93F266BDu;
constexpr u32 AnimGrabItem = 0xDC703E79u;
constexpr u32 AnimPull = 0xE7E4FD2Eu;
constexpr u32 AnimLeverPush = 0x9DC6809Cu;
constexpr u32 AnimGive = 0x41FD5932u;
constexpr u32 AnimJumpShort = 0x5D0FA53Au;
constexpr u32 AnimBasketEnter = 0x8D5495D4u;
constexpr u32 AnimBasketIdle = 0xC63942BCu;
constexpr u32 AnimBasketExit = 0x5607B60Bu;
constexpr u32 AnimSitTruck = 0x264CA2B4u;
// Animations of a basket carrying the dog.
constexpr u32 BasketAnimEnter = 0x0BDE91E6u;
constexpr u32 BasketAnimMove = 0xB9DFF50Cu;
constexpr u32 BasketAnimExit = 0xB5E981FBu;
// Gameplay markers of the dog's animations.
constexpr u32 MarkerGrabItem = 0x50D9E9EBu;
constexpr u32 MarkerPush = 0xA4247CB1u;
constexpr u32 MarkerChangeZ = 0x752C9C56u;

// A carrier of this item type is a basket.
constexpr u32 BasketItemType = 22;
constexpr char BasketSnapBone[] = "B_Snap_Dog";
// Where the dog sits on a carrier without a snap bone.
constexpr f32 RideOffsetX = 0.33f;
constexpr f32 RideOffsetY = 1.2f;
// The carrier stands still while the riding point moves less than this.
constexpr f32 RideStillTolerance = 0.01f;
// The shadow offset that puts the shadow out of sight during a ride.
const Vec3d RideShadowOffset(0.0f, 200.0f, 0.0f);
// The exit from a basket: beside it, above it, and the rays that find the
// floor there (mask of the environment collisions).
constexpr f32 BasketExitSide = 1.5f;
constexpr f32 BasketExitHeight = 1.0f;
constexpr f32 BasketExitRayShort = 2.0f;
constexpr f32 BasketExitRayLong = 10.0f;
constexpr u32 BasketExitRayMask = 2;

// Seconds of the do-action phases.
constexpr f32 DoActionPhase0Time = 2.7f;
constexpr f32 DoActionRepeatTime = 5.0f;
constexpr f32 DoActionCalmTime = 1.0f;
constexpr f32 BackAndBarkSpeed = 2.0f;
// A do-action order point this far above the dog makes it bark up.
constexpr f32 BarkUpHeight = 1.5f;
constexpr f32 PullSpeed = 2.0f;
// The spawned item of a container appears this much above the target and
// this much towards the viewer.
constexpr f32 SpawnRaise = 0.5f;
constexpr f32 SpawnTowardsViewer = 0.002f;

bool isMarker(const Event* event, u32 id)
{
    const auto* marker =
        event != nullptr ? event->DynamicCast<AnimGameplayEvent>(AnimGameplayEvent::GetClassCRCStatic()) : nullptr;
    return marker != nullptr && marker->m_name == StringID(id);
}

void setStatusOf(const ActorRef& ref, u32 status)
{
    if (LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(ref))
        interactive->setStatus(status);
}

void setPhysicsDisabled(Actor& actor, bool disabled)
{
    if (auto* phys = actor.GetComponent<StickToPolylinePhysComponent>())
        phys->setDisabled(disabled);
}

void playAnimOf(Actor& actor, u32 anim)
{
    if (auto* component = actor.GetComponent<AnimatedComponent>())
        component->setAnim(StringID(anim), 0xFFFFFFFFu, false, 0);
}

void sendShow(Actor& actor, f32 alpha)
{
    EventShow show(alpha);
    actor.onEvent(&show);
}

bool isCrawling(const DOGController& dog)
{
    return dog.m_crawl || dog.m_crawlDanger;
}

} // namespace

// ---------------------------------------------------------------------------
// Special actions by kind

StringID DOG_Action_DoAction::animOfKind(const DOGController& dog, i32 kind, const StringID& previous,
                                         const char*& label)
{
    const bool crawling = isCrawling(dog);
    auto pick = [&label](const char* name, u32 id)
    {
        label = name;
        return StringID(id);
    };
    switch (kind)
    {
    case DOG_DoAction_Dig:
        return pick("DIG", AnimDig);
    case DOG_DoAction_Bark:
    case DOG_DoAction_BarkUp:
        if (crawling)
            return pick("TIRED", DogAnim::Tired);
        if (dog.m_masterHidden)
            return pick("SIT_IDLE", DogAnim::SitIdle);
        return kind == DOG_DoAction_Bark ? pick("BARK_EXITED", DogAnim::BarkExited) : pick("BARK_UP", AnimBarkUp);
    case DOG_DoAction_Disturb:
        return pick("BARK_EXITED", DogAnim::BarkExited);
    case DOG_DoAction_GoSit:
        return crawling ? pick("TIRED", DogAnim::Tired) : pick("SIT_IDLE", DogAnim::SitIdle);
    case DOG_DoAction_Hit:
        return pick("HIT", AnimHit);
    case DOG_DoAction_Refuse:
        return pick("SIT_SQUEAK", DogAnim::SitSqueak);
    case DOG_DoAction_Alert:
        return pick("ALERT", AnimAlert);
    case DOG_DoAction_BackAndBark:
        return pick("BACKANDBARK", AnimBackAndBark);
    case DOG_DoAction_OnTheBack:
        return pick("ONTHEBACKLOOP", AnimOnTheBackLoop);
    case DOG_DoAction_SitCaress:
        return pick("SIT_CARESS", AnimSitCaress);
    case DOG_DoAction_WantToPlay:
        return pick("WANT_TO_PLAY", AnimWantToPlay);
    case DOG_DoAction_ICannot:
        return pick("SIT_PUZZLE", AnimSitPuzzle);
    case DOG_DoAction_BarkUpDown:
    {
        const Actor* self = dog.GetActor();
        const f32 dogY = self != nullptr ? self->get2DPos().y : 0.0f;
        if (dog.m_unreachableOrderPos.y - dogY > BarkUpHeight)
            return pick("BARK_UP", AnimBarkUp);
        return pick("BARK_DOWN", AnimBarkDown);
    }
    case DOG_DoAction_Scent:
        return pick("SCENT", AnimDig);
    case DOG_DoAction_LDAnim:
        label = "LD_ANIM";
        return dog.m_ldAnim;
    default:
        return previous;
    }
}

StringID DOG_Action_DoAction::getAnimAction()
{
    if (m_controller != nullptr)
        m_animId = animOfKind(*m_controller, m_controller->m_doActionKind, m_animId, m_animName);
    return m_animId;
}

void DOG_Action_DoAction::onPhaseEnter()
{
    DOG_Action::onPhaseEnter();
    if (m_controller == nullptr)
        return;
    const i32 kind = m_controller->m_doActionKind;
    if (m_phase == 0)
    {
        getAnimAction();
        if (kind == DOG_DoAction_BackAndBark && m_physComponent != nullptr)
            m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    }
    const bool sits =
        m_phase == 2 ||
        (m_phase == 1 && (kind == DOG_DoAction_Bark || kind == DOG_DoAction_GoSit || kind == DOG_DoAction_LDAnim));
    if (sits)
    {
        if (isCrawling(*m_controller))
            chooseAnim(DogAnim::Tired, "TIRED");
        else
            chooseAnim(DogAnim::SitIdle, "SIT_IDLE");
    }
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(m_animId, 0xFFFFFFFFu, false, 0);
}

void DOG_Action_DoAction::update(f32 dt)
{
    DOG_Action::update(dt);
    if (m_controller == nullptr)
        return;
    const i32 kind = m_controller->m_doActionKind;
    if (m_phase == 0)
        updatePhase0(kind);
    else if (m_phase == 1)
        updatePhase1(kind);
}

void DOG_Action_DoAction::updatePhase0(i32 kind)
{
    switch (kind)
    {
    case DOG_DoAction_Disturb:
        setPhase(1);
        return;
    case DOG_DoAction_Alert:
    case DOG_DoAction_WantToPlay:
        return;
    case DOG_DoAction_BackAndBark:
        // The dog backs away while its animation blends in.
        if (m_animComponent != nullptr && m_animComponent->isInTransition() && m_physComponent != nullptr &&
            m_actor != nullptr)
            m_physComponent->setSpeed(Vec2d(m_actor->isFlipped() ? BackAndBarkSpeed : -BackAndBarkSpeed, 0.0f));
        return;
    case DOG_DoAction_OnTheBack:
    case DOG_DoAction_SitCaress:
        if (m_timeInPhase > DoActionCalmTime)
        {
            m_controller->m_moveStyle = 0;
            m_controller->m_dangerSource = ActorRef();
        }
        return;
    case DOG_DoAction_BarkUp:
    case DOG_DoAction_LDAnim:
    {
        const f32 duration = m_controller->m_ldAnimDuration;
        if (duration >= 0.0f)
        {
            if (m_timeInPhase > duration)
                setPhase(1);
        }
        else if (m_animComponent != nullptr && getCurrentAnim() == m_animId && !m_animComponent->getIsLooped() &&
                 m_animComponent->isAnimToPlayFinished())
        {
            setPhase(1);
        }
        return;
    }
    default:
        if (m_timeInPhase > DoActionPhase0Time)
            setPhase(1);
        return;
    }
}

void DOG_Action_DoAction::updatePhase1(i32 kind)
{
    switch (kind)
    {
    case DOG_DoAction_Dig:
    case DOG_DoAction_Bark:
    case DOG_DoAction_GoSit:
    case DOG_DoAction_Refuse:
    case DOG_DoAction_Alert:
    case DOG_DoAction_ICannot:
    case DOG_DoAction_BarkUpDown:
        if (m_timeInPhase > DoActionRepeatTime)
            setPhase(0);
        return;
    case DOG_DoAction_Disturb:
        if (Actor* disturbed = m_controller->m_ldTarget.getActor(); disturbed != nullptr && m_actor != nullptr)
        {
            LKF_EventPLayWithMe play;
            play.setSender(m_actor->getRef());
            play.setPlayer(m_actor->getRef());
            disturbed->onEvent(&play);
        }
        return;
    case DOG_DoAction_BarkUp:
    case DOG_DoAction_LDAnim:
        setPhase(2);
        return;
    case DOG_DoAction_Scent:
        if (isAnimFinished())
            m_animComponent->setAnim(m_animId, 0xFFFFFFFFu, true, 0);
        return;
    default:
        return;
    }
}

bool DOG_Action_DoAction::checkStateChange(f32 dt)
{
    DOG_Action::checkStateChange(dt);
    return isAnimFinished() || m_phase == 2;
}

// ---------------------------------------------------------------------------
// Taking an item in the mouth

StringID DOG_Action_Grab::getAnimAction()
{
    chooseAnim(AnimGrabItem, "GRAB_ITEM");
    return m_animId;
}

void DOG_Action_Grab::onEnter()
{
    DOG_Action::onEnter();
    m_hideSpawned = false;
    if (m_controller == nullptr)
        return;
    Actor* target = m_controller->m_grabTarget.getActor();
    auto* container = target != nullptr ? target->GetComponent<LKF_InteractiveContainer>() : nullptr;
    if (container == nullptr)
        return;
    const Vec3d at = target->getPos() + Vec3d(0.0f, SpawnRaise, -SpawnTowardsViewer);
    m_controller->m_grabTarget = container->getSpawnedItem(container->spawn(at));
    m_hideSpawned = true;
}

void DOG_Action_Grab::update(f32 dt)
{
    DOG_Action::update(dt);
    if (!m_hideSpawned || m_controller == nullptr)
        return;
    Actor* item = m_controller->m_grabTarget.getActor();
    if (item == nullptr || item->hasStatus(Pickable::Status_Loading))
        return;
    sendShow(*item, 0.0f);
    m_hideSpawned = false;
}

void DOG_Action_Grab::onEvent(Event* event)
{
    DOG_Action::onEvent(event);
    if (!isMarker(event, MarkerGrabItem))
        return;
    m_hideSpawned = false;
    takeItem();
}

void DOG_Action_Grab::takeItem()
{
    if (m_controller == nullptr)
        return;
    DOGController& dog = *m_controller;
    Actor* item = dog.m_grabTarget.getActor();
    if (item == nullptr)
        return;
    sendShow(*item, 1.0f);
    LKF_InteractiveGenComponent* interactive = item->GetComponent<LKF_InteractiveGenComponent>();
    if (interactive == nullptr || !interactive->isFree())
        return;
    if (dog.m_hasItemInMouth)
    {
        // The carried item is left where the new one lay.
        if (Actor* previous = dog.m_itemInMouth.getActor())
        {
            setStatusOf(dog.m_itemInMouth, LKF_InteractiveGenComponent::Status_Free);
            previous->setPos(item->getPos());
            setPhysicsDisabled(*previous, true);
        }
        dog.SetItemInMouth(false, ActorRef());
    }
    const ActorRef taken = dog.m_grabTarget;
    dog.SetItemInMouth(true, taken);
    if (dog.m_itemInMouth != taken)
    {
        dog.m_grabTarget = ActorRef();
        return;
    }
    setPhysicsDisabled(*item, true);
    EventInteractionQuery query;
    item->onEvent(&query);
    interactive->setFlags(interactive->getFlags() & ~LKF_InteractiveGenComponent::Flag_Carried);
}

bool DOG_Action_Grab::checkStateChange(f32)
{
    return m_animComponent != nullptr && getCurrentAnim().isValid() && m_animComponent->isAnimToPlayFinished();
}

// ---------------------------------------------------------------------------
// Pulling a draggable object

StringID DOG_Action_Pull::getAnimAction()
{
    chooseAnim(AnimPull, "PULL");
    return m_animId;
}

void DOG_Action_Pull::update(f32 dt)
{
    DOG_Action::update(dt);
    if (m_phase == 0)
    {
        if (getCurrentAnim() == m_animId)
            setPhase(1);
        return;
    }
    if (m_controller == nullptr)
        return;
    Actor* draggable = m_controller->m_grabTarget.getActor();
    if (draggable == nullptr)
        return;
    const Vec2d velocity(draggable->isFlipped() ? -PullSpeed : PullSpeed, 0.0f);
    m_controller->m_moveVelocity = velocity;
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(velocity);
    if (auto* phys = draggable->GetComponent<StickToPolylinePhysComponent>())
        phys->setSpeed(velocity);
    setStatusOf(m_controller->m_grabTarget, LKF_InteractiveGenComponent::Status_Taken);
}

void DOG_Action_Pull::onExit()
{
    DOG_Action::onExit();
    if (m_controller != nullptr)
        setStatusOf(m_controller->m_grabTarget, LKF_InteractiveGenComponent::Status_Free);
}

// ---------------------------------------------------------------------------
// Working a lever

StringID DOG_Action_Activate::getAnimAction()
{
    chooseAnim(AnimLeverPush, "LEVERPUSH");
    if (m_controller == nullptr)
        return m_animId;
    if (const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(m_controller->m_grabTarget))
    {
        for (u32 i = 0; i < 2; ++i)
            if (interactive->getDogAnim(i).isValid())
            {
                m_animId = interactive->getDogAnim(i);
                break;
            }
    }
    return m_animId;
}

void DOG_Action_Activate::onEnter()
{
    DOG_Action::onEnter();
    if (m_controller != nullptr)
        setStatusOf(m_controller->m_grabTarget, LKF_InteractiveGenComponent::Status_Taken);
}

void DOG_Action_Activate::onExit()
{
    DOG_Action::onExit();
    if (m_controller != nullptr)
        setStatusOf(m_controller->m_grabTarget, LKF_InteractiveGenComponent::Status_Free);
}

void DOG_Action_Activate::update(f32 dt)
{
    DOG_Action::update(dt);
    if (m_phase == 0 && isAnimFinished())
        setPhase(1);
}

void DOG_Action_Activate::onEvent(Event* event)
{
    DOG_Action::onEvent(event);
    if (!isMarker(event, MarkerPush) || m_controller == nullptr || m_actor == nullptr)
        return;
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(m_animId, 0xFFFFFFFFu, false, 0);
    Actor* target = m_controller->m_grabTarget.getActor();
    if (target == nullptr || target->GetComponent<LKF_InteractiveGenComponent>() == nullptr)
        return;
    LKF_EventHit hit;
    hit.setSender(m_actor->getRef());
    hit.setHitType(HitType::impact);
    hit.setAvoidable(true);
    hit.setSameDepthOnly(true);
    hit.setActivator(m_actor->getRef());
    target->onEvent(&hit);
}

bool DOG_Action_Activate::checkStateChange(f32 dt)
{
    DOG_Action::checkStateChange(dt);
    return isAnimFinished() || m_phase == 2;
}

// ---------------------------------------------------------------------------
// Filling a receptacle

StringID DOG_Action_Exchange::getAnimAction()
{
    chooseAnim(AnimGive, "GIVE");
    return m_animId;
}

void DOG_Action_Exchange::onEnter()
{
    DOG_Action::onEnter();
    if (m_controller != nullptr)
        setStatusOf(m_controller->m_grabTarget, LKF_InteractiveGenComponent::Status_Taken);
}

void DOG_Action_Exchange::onExit()
{
    DOG_Action::onExit();
    if (m_controller != nullptr)
        setStatusOf(m_controller->m_grabTarget, LKF_InteractiveGenComponent::Status_Free);
}

void DOG_Action_Exchange::update(f32 dt)
{
    DOG_Action::update(dt);
    if (m_phase == 0 && isAnimFinished())
        setPhase(1);
}

bool DOG_Action_Exchange::checkStateChange(f32 dt)
{
    DOG_Action::checkStateChange(dt);
    return isAnimFinished() || m_phase == 2;
}

// ---------------------------------------------------------------------------
// Riding a carrier

bool DOG_Action_Slave::isBasket() const
{
    const LKF_InteractiveGenComponent* carrier =
        m_controller != nullptr ? LKF_InteractiveGenComponent::of(m_controller->m_slaveTarget) : nullptr;
    return carrier != nullptr && carrier->getItemType() == BasketItemType;
}

StringID DOG_Action_Slave::getAnimAction()
{
    if (isBasket())
    {
        playAnimOf(*m_controller->m_slaveTarget.getActor(), BasketAnimEnter);
        chooseAnim(AnimBasketEnter, "BASKET_ENTER");
    }
    else
    {
        chooseAnim(AnimJumpShort, "JUMPSHORT");
    }
    return m_animId;
}

void DOG_Action_Slave::getRidingPoint(const Actor& carrier, Vec2d& point, f32& angle) const
{
    const bool left = m_actor != nullptr && m_actor->isFlipped();
    point = carrier.get2DPos() + Vec2d(left ? -RideOffsetX : RideOffsetX, RideOffsetY);
    angle = m_actor != nullptr ? m_actor->getAngle() : 0.0f;
    if (!isBasket())
        return;
    const auto* anim = carrier.GetComponent<AnimatedComponent>();
    const i32 bone = anim != nullptr ? anim->getBoneIndex(StringID(BasketSnapBone)) : -1;
    Vec2d bonePos;
    f32 boneAngle = 0.0f;
    if (bone >= 0 && anim->getBonePos(static_cast<u32>(bone), bonePos) &&
        anim->getBoneAngle(static_cast<u32>(bone), boneAngle))
    {
        point = bonePos;
        angle = boneAngle - MTH_PIBY2;
    }
}

void DOG_Action_Slave::onEnter()
{
    DOG_Action::onEnter();
    if (m_controller == nullptr || m_actor == nullptr)
        return;
    DOGController& dog = *m_controller;
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(true);
    if (m_animComponent != nullptr)
    {
        m_savedShadowOffset = m_animComponent->m_shadowOffset;
        m_animComponent->m_shadowOffset = RideShadowOffset;
    }
    m_exitPos = Vec3d(0.0f, 0.0f, 0.0f);
    m_basketRide = false;
    if (Actor* carrier = dog.m_slaveTarget.getActor())
    {
        m_anchor = m_prevAnchor = carrier->get2DPos();
        m_entrySide = carrier->get2DPos() - m_actor->get2DPos();
        if (isBasket())
        {
            LKF_InteractiveGenComponent* basket = LKF_InteractiveGenComponent::of(dog.m_slaveTarget);
            // The basket is entered from its open side only.
            if ((basket->getSide() == 2 && m_entrySide.x > 0.0f) || (basket->getSide() == 1 && m_entrySide.x < 0.0f))
                m_entrySide.x = -m_entrySide.x;
            basket->setStatus(LKF_InteractiveGenComponent::Status_Taken);
            m_basketRide = true;
            m_depthBeforeRide = m_actor->getDepth();
            m_actor->setDepth(carrier->getDepth());
        }
    }
    dog.m_canBeSlaved = false;
    m_done = false;
    EventEnableShadow shadow;
    shadow.setEnable(false);
    m_actor->onEvent(&shadow);
}

void DOG_Action_Slave::onExit()
{
    DOG_Action::onExit();
    if (m_controller == nullptr || m_actor == nullptr)
        return;
    DOGController& dog = *m_controller;
    dog.m_canBeSlaved = true;
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(false);
    if (m_animComponent != nullptr)
        m_animComponent->m_shadowOffset = m_savedShadowOffset;
    // The depth comes back even when the basket is gone.
    if (m_basketRide)
    {
        setStatusOf(dog.m_slaveTarget, LKF_InteractiveGenComponent::Status_Free);
        m_actor->setDepth(m_depthBeforeRide);
        m_depthBeforeRide = 0.0f;
    }
    EventEnableShadow shadow;
    shadow.setEnable(true);
    m_actor->onEvent(&shadow);
}

void DOG_Action_Slave::onPhaseEnter()
{
    DOG_Action::onPhaseEnter();
    Actor* carrier = m_controller != nullptr ? m_controller->m_slaveTarget.getActor() : nullptr;
    if (carrier == nullptr || m_phase == 0)
        return;
    const bool basket = isBasket();
    if (m_phase == 1)
    {
        if (basket)
        {
            playAnimOf(*carrier, BasketAnimMove);
            playAnim(AnimBasketIdle, "BASKET_IDLE");
        }
        else
        {
            playAnim(AnimSitTruck, "SITTRUCK");
        }
    }
    else if (m_phase == 2 && basket)
    {
        enterExitPhase(*carrier);
    }
}

void DOG_Action_Slave::enterExitPhase(Actor& basket)
{
    playAnimOf(basket, BasketAnimExit);
    const Vec2d basketPos = basket.get2DPos();
    Vec2d exit(basketPos.x + (m_entrySide.x < 0.0f ? -BasketExitSide : BasketExitSide), basketPos.y + BasketExitHeight);
    const f32 depth = m_actor != nullptr ? m_actor->getDepth() : basket.getDepth();
    AIUtils::SRayCastContactInfo contact;
    bool hit = AIUtils::RayCast_GetClosestCollision(exit, Vec2d(0.0f, -BasketExitRayShort), depth, contact,
                                                    AIUtils::NoEdge, 0, BasketExitRayMask);
    if (!hit)
        hit = AIUtils::RayCast_GetClosestCollision(exit, Vec2d(0.0f, -BasketExitRayLong), depth, contact,
                                                   AIUtils::NoEdge, 0, BasketExitRayMask);
    if (hit)
        exit = contact.m_pos;
    if (m_physComponent != nullptr)
        exit.y += m_physComponent->getRadius();
    m_exitPos = Vec3d(exit.x, exit.y, m_depthBeforeRide);
    playAnim(AnimBasketExit, "BASKET_EXIT");
}

void DOG_Action_Slave::update(f32 dt)
{
    DOG_Action::update(dt);
    if (m_controller == nullptr || m_actor == nullptr)
        return;
    DOGController& dog = *m_controller;
    Actor* carrier = dog.m_slaveTarget.getActor();
    if (carrier == nullptr)
    {
        // A carrier gone during the ride never lets the dog out: the ride
        // ends here, or the dog would refuse every other action for good.
        m_done = true;
        if (dog.m_nextAction != nullptr)
            dog.changeAction(dog.m_nextAction);
        return;
    }
    const bool basket = isBasket();
    Vec2d ride;
    f32 rideAngle = 0.0f;
    getRidingPoint(*carrier, ride, rideAngle);
    const bool playing =
        m_animComponent != nullptr && !m_animComponent->isInTransition() && getCurrentAnim() == m_animId;
    const f32 t = std::min(m_timeInPhase, 1.0f);
    if (m_phase == 0)
    {
        // Jumping in: the dog glides onto the riding point.
        if (playing)
            m_actor->set2DPos(ride * t + m_actor->get2DPos() * (1.0f - t));
        else if (basket)
            m_timeInPhase = 0.0f;
        if (isAnimFinished() || (!basket && m_timeInPhase > 1.0f))
            setPhase(1);
    }
    else if (m_phase == 1)
    {
        if (dog.m_activity == DOG_Activity_Slave)
        {
            m_actor->set2DPos(ride);
            m_actor->setAngle(rideAngle);
            auto near = [&ride](const Vec2d& p)
            { return std::fabs(ride.x - p.x) <= RideStillTolerance && std::fabs(ride.y - p.y) <= RideStillTolerance; };
            dog.m_canBeSlaved = near(m_anchor) && near(m_prevAnchor);
        }
        else
        {
            setPhase(2);
        }
    }
    // A carrier without an exit animation is left in the frame the ride
    // ends.
    if (m_phase == 2)
    {
        if (!basket)
            m_done = true;
        else if (playing)
        {
            m_actor->setPos(m_actor->getPos() * (1.0f - t) + m_exitPos * t);
            if (isAnimFinished())
                m_done = true;
        }
        else
        {
            m_timeInPhase = 0.0f;
        }
    }
    m_prevAnchor = m_anchor;
    m_anchor = ride;
    if (m_done && dog.m_nextAction != nullptr)
        dog.changeAction(dog.m_nextAction);
}

void DOG_Action_Slave::onEvent(Event* event)
{
    DOG_Action::onEvent(event);
    if (m_phase == 2 && m_actor != nullptr && isMarker(event, MarkerChangeZ))
        m_actor->setDepth(m_depthBeforeRide);
}
} // namespace ZOR
