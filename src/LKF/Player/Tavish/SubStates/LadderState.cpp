#include "LKF/Player/Tavish/SubStates/LadderState.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Player/Tavish/SubStates/SubStateSupport.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
bool isOneOf(const StringID& id, std::initializer_list<u32> ids)
{
    for (u32 candidate : ids)
        if (id.getId() == candidate)
            return true;
    return false;
}

// The world position of an actor's bone; false when the actor has no
// animation or the bone is missing.
bool bonePos(const Actor* actor, u32 bone, Vec2d& out)
{
    const AnimLightComponent* anim = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    if (anim == nullptr || !anim->isLoaded())
        return false;
    const i32 index = anim->getBoneIndex(StringID(bone));
    return index >= 0 && anim->getBonePos(static_cast<u32>(index), out);
}

void playOn(Actor* actor, u32 anim, bool resetTime)
{
    AnimLightComponent* component = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    if (component == nullptr)
        return;
    component->setAnim(StringID(anim), 0xFFFFFFFFu, resetTime);
    if (resetTime)
        component->resetCurTime();
}

void setPhysicsDisabled(LKF_Tavish& player, bool disabled)
{
    if (player.m_physComponent != nullptr)
        player.m_physComponent->setDisabled(disabled);
}

bool trapDoorClosed(const LKF_Ladder& ladder)
{
    return ladder.hasTrapDoor() && !ladder.isTrapDoorOpened();
}
} // namespace

LadderState::LadderState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

void LadderState::onEnter()
{
    LKF_Tavish& player = *m_owner;
    Actor* ladderActor = player.getInteractionActor().getActor();
    Actor* self = player.GetActor();
    if (ladderActor == nullptr || self == nullptr)
        return;
    const LKF_Ladder* ladder = ladderActor->GetComponent<LKF_Ladder>();

    m_touchTarget = Vec2d(0.0f, 0.0f);
    m_snapped = false;
    if (ladder != nullptr)
        self->setIsFlipped(ladder->isFlippedLadder());
    playOn(ladderActor, k_ladderClimbUp, true);

    u32 entry = k_animEnterAbove;
    if (self->get2DPos().y < ladderActor->get2DPos().y)
    {
        m_fromBottom = true;
        if (ladder != nullptr && ladder->isHatch())
            entry = k_animHatchEnterBelow;
        else if (ladder == nullptr || !ladder->hasTrapDoor() || ladder->isTrapDoorPassable())
            entry = k_animEnterBelow;
        else
            entry = player.getCurrentItemType() == k_itemTypeTrapKey && player.m_carriedInHand ? k_animOpenWithItem
                                                                                               : k_animRefused;
    }
    else
    {
        m_fromBottom = false;
        if (ladder != nullptr && ladder->isHatch())
        {
            self->setIsFlipped(true);
            entry = k_animHatchEnterAbove;
        }
        else if (ladder != nullptr && trapDoorClosed(*ladder))
        {
            entry = k_animRefused;
        }
    }

    player.playAnim(StringID(entry));
    if (player.m_animComponent != nullptr)
        player.m_animComponent->resetCurTime();
    setPhysicsDisabled(player, true);
    m_ladderPos = ladderActor->get2DPos();
    pauseLadderChildren(*ladderActor, false);

    player.m_digDirection = player.m_wantedDirection;
    player.m_padDirection = 0;
    player.m_actionLock = true;

    // The door the ladder itself found among its links (tagged as its trap
    // door, resolved from the ladder): the ladder's first link seen from the
    // character may be one of its other children, or nothing when the two
    // live in different scenes.
    m_trapDoorActor = ladder != nullptr ? ladder->getTrapDoor().getActor() : nullptr;
}

bool LadderState::followLadder(Actor& ladderActor)
{
    LKF_Tavish& player = *m_owner;
    Actor* self = player.GetActor();
    if (m_snapped)
    {
        const f32 d = ladderActor.get2DPos().y - m_ladderPos.y;
        if (d != 0.0f)
        {
            self->set2DPos(self->get2DPos() + Vec2d(0.0f, d));
            m_snapPos.y += d;
            player.m_ladderRefPoint.y += d;
        }
        m_ladderPos = ladderActor.get2DPos();
        return true;
    }
    const AnimLightComponent* ladderAnim = ladderActor.GetComponent<AnimLightComponent>();
    if (ladderAnim == nullptr || !ladderAnim->isLoaded())
        return true;
    Vec2d top = player.m_ladderRefPoint;
    Vec2d bottom = player.m_ladderRefPoint;
    bonePos(&ladderActor, k_boneSnapTop, top);
    bonePos(&ladderActor, k_boneSnapBottom, bottom);
    player.m_ladderRefPoint = m_fromBottom ? top : bottom;
    const Vec2d other = m_fromBottom ? bottom : top;
    m_snapPos = Vec2d(other.x, self->get2DPos().y);
    self->set2DPos(m_snapPos);
    m_snapped = true;
    return false;
}

bool LadderState::afterOpenWithItem(Actor& ladderActor)
{
    LKF_Tavish& player = *m_owner;
    const LKF_Tavish::CurrentAnim anim = player.getCurrentAnim();
    if (anim.id.getId() != k_animOpenWithItem || !anim.finished || !player.m_touchHeld)
        return true;
    const Vec2d touch(player.m_touchWorldPos.x, player.m_touchWorldPos.y);
    const AABB& box = ladderActor.getAABB();
    if (LKF_Tavish::isInRectangle(touch, box.getMin(), box.getMax()))
    {
        playEntryOrExit(k_animThroughAfterOpen);
        return true;
    }
    player.changeStateWithExit(TavishState::STATE_IDLE);
    player.m_walkTarget = Vec2d(0.0f, 0.0f);
    setPhysicsDisabled(player, false);
    return false;
}

void LadderState::steerByTouch()
{
    LKF_Tavish& player = *m_owner;
    if (SubStateSupport::isPadConnected())
        return;
    if (player.m_touchHeld)
    {
        m_touchTarget = player.m_walkTarget;
        return;
    }
    if (std::fabs(m_touchTarget.x) <= 0.01f && std::fabs(m_touchTarget.y) <= 0.01f)
        return;
    const f32 selfY = player.GetActor()->get2DPos().y;
    if (m_touchTarget.y > selfY + 0.5f)
        player.m_wantedDirection = TavishDirection::Up;
    else if (m_touchTarget.y < selfY - 0.5f)
        player.m_wantedDirection = TavishDirection::Down;
    else
    {
        player.m_wantedDirection = TavishDirection::None;
        m_touchTarget = Vec2d(0.0f, 0.0f);
    }
}

void LadderState::playEntryOrExit(u32 anim)
{
    LKF_Tavish& player = *m_owner;
    player.playAnim(StringID(anim));
    if (player.m_animComponent != nullptr)
        player.m_animComponent->resetCurTime();
    m_snapPos = player.GetActor()->get2DPos();
}

void LadderState::climb(const LKF_Ladder* ladder, Actor& ladderActor, f32 dt)
{
    LKF_Tavish& player = *m_owner;
    Actor* self = player.GetActor();
    const StringID current = player.getCurrentAnim().id;
    const LKF_Tavish_Template* tpl = player.getTavishTemplate();
    const f32 speed = tpl != nullptr ? tpl->m_ladderSpeed : 1.0f;

    if (isOneOf(current, {k_animIdle, k_animClimbUp, k_animClimbDown}))
    {
        Vec2d hand = self->get2DPos();
        bonePos(self, k_boneHand, hand);
        if (player.m_wantedDirection == TavishDirection::Up)
        {
            bonePos(&ladderActor, k_boneSnapTop, player.m_ladderRefPoint);
            if (std::fabs(hand.y - player.m_ladderRefPoint.y) < player.m_ladderTopLimit)
            {
                if (ladder == nullptr || ladder->isUpExitUsable())
                {
                    if (ladder != nullptr && trapDoorClosed(*ladder))
                    {
                        playEntryOrExit(k_animUpExitOpening);
                        const_cast<LKF_Ladder*>(ladder)->setTrapDoorOpened(true);
                    }
                    else
                    {
                        playEntryOrExit(k_animUpExit);
                    }
                }
                else
                {
                    player.playAnim(StringID(k_animIdle));
                }
            }
            else
            {
                if (current.getId() != k_animClimbUp)
                    player.playAnim(StringID(k_animClimbUp));
                self->set2DPos(self->get2DPos() + Vec2d(0.0f, speed * dt));
            }
        }
        else if (player.m_wantedDirection == TavishDirection::Down)
        {
            bonePos(&ladderActor, k_boneSnapBottom, player.m_ladderRefPoint);
            if (std::fabs(hand.y - player.m_ladderRefPoint.y) < player.m_ladderBottomLimit)
            {
                if (ladder == nullptr || ladder->isBottomExitUsable())
                    playEntryOrExit(k_animDownExit);
                else
                    player.playAnim(StringID(k_animIdle));
            }
            else
            {
                if (current.getId() != k_animClimbDown)
                    player.playAnim(StringID(k_animClimbDown));
                self->set2DPos(self->get2DPos() - Vec2d(0.0f, speed * dt));
            }
        }
        else if (current.getId() != k_animIdle)
        {
            player.playAnim(StringID(k_animIdle));
        }
    }
    else if (current.getId() == k_animHatchStance)
    {
        if (player.m_wantedDirection == TavishDirection::Up)
            playEntryOrExit(k_animHatchThrough);
        else if (player.m_wantedDirection == TavishDirection::Down)
            playEntryOrExit(k_animHatchBackDown);
    }
    player.m_wantedDirection = TavishDirection::None;
}

void LadderState::placeByRootMotion()
{
    LKF_Tavish& player = *m_owner;
    const AnimatedComponent* anim = player.m_animComponent;
    if (anim == nullptr || !anim->canGetRootDelta(0))
        return;
    const Vec2d delta = anim->getRootDeltaCumulated(false, false, 0, nullptr, nullptr, nullptr);
    player.GetActor()->set2DPos(m_snapPos + delta);
}

void LadderState::onTrapDoorMarker(LKF_Ladder* ladder, const StringID& anim)
{
    LKF_Tavish& player = *m_owner;
    if (!player.m_trapDoorMarker || m_trapDoorActor == nullptr || ladder == nullptr)
        return;
    if (trapDoorClosed(*ladder))
    {
        // The ladder plays the door's plain opening; a hatch then plays its
        // own over it.
        ladder->setTrapDoorOpened(true);
        if (ladder->isHatch())
            playOn(m_trapDoorActor, anim.getId() == k_animHatchEnterAbove ? k_trapHatchOpenAbove : k_trapHatchOpen,
                   false);
        else
            playOn(m_trapDoorActor, k_trapOpen, false);
    }
    else if (ladder->isHatch())
    {
        if (anim.getId() == k_animHatchBackDown)
        {
            playOn(m_trapDoorActor, k_trapHatchClose, true);
            ladder->setTrapDoorOpened(false);
        }
        else if (anim.getId() == k_animHatchThrough)
        {
            playOn(m_trapDoorActor, k_trapHatchThrough, true);
            ladder->setTrapDoorOpened(true);
        }
    }
    player.m_trapDoorMarker = false;
}

void LadderState::onUpdate(float dt)
{
    LKF_Tavish& player = *m_owner;
    Actor* ladderActor = player.getInteractionActor().getActor();
    if (ladderActor == nullptr || player.GetActor() == nullptr)
        return;
    LKF_Ladder* ladder = ladderActor->GetComponent<LKF_Ladder>();

    if (!followLadder(*ladderActor) || !afterOpenWithItem(*ladderActor))
        return;

    if (player.m_ladderMarker)
        playOn(ladderActor, k_ladderMarked, false);
    {
        const AnimLightComponent* ladderAnim = ladderActor->GetComponent<AnimLightComponent>();
        if (ladderAnim != nullptr && ladderAnim->getLastAnimSet().getId() == k_ladderMarked &&
            player.getCurrentAnim().finished)
            playOn(ladderActor, k_ladderIdleOpen, false);
    }

    LKF_Tavish::CurrentAnim anim = player.getCurrentAnim();
    if (anim.finished && anim.id.getId() == k_animHatchEnterBelow)
    {
        if (ladder != nullptr)
            ladder->setTrapDoorOpened(true);
        player.playAnim(StringID(k_animHatchStance));
    }
    else if (anim.finished && isOneOf(anim.id, {k_animEnterBelow, k_animEnterAbove}))
    {
        player.playAnim(StringID(k_animIdle));
    }

    steerByTouch();
    climb(ladder, *ladderActor, dt);

    anim = player.getCurrentAnim();
    if (isOneOf(anim.id, {k_animRefused, k_animHatchEnterAbove, k_animUpExitOpening, k_animThroughAfterOpen,
                          k_animUpExit, k_animHatchBackDown, k_animHatchThrough, k_animDownExit}))
    {
        if (anim.finished || (!player.m_actionLock && std::fabs(player.m_padStick.x) > 0.5f))
        {
            onExit();
            return;
        }
        placeByRootMotion();
    }
    else if (isOneOf(anim.id, {k_animHatchEnterBelow, k_animEnterBelow, k_animEnterAbove}))
    {
        placeByRootMotion();
    }
    onTrapDoorMarker(ladder, anim.id);
}

void LadderState::pauseLadderChildren(Actor& ladderActor, bool pause) const
{
    LinkComponent* link = ladderActor.GetComponent<LinkComponent>();
    if (link == nullptr)
        return;
    EventPause event;
    event.setPause(pause);
    link->sendEventToChildren(&event, StringID(k_pausedChildTag));
}

void LadderState::onExit()
{
    LKF_Tavish& player = *m_owner;
    Actor* ladderActor = player.getInteractionActor().getActor();
    Actor* self = player.GetActor();
    if (ladderActor == nullptr || self == nullptr)
        return;
    LKF_Ladder* ladder = ladderActor->GetComponent<LKF_Ladder>();
    pauseLadderChildren(*ladderActor, true);

    const u32 exitAnim = player.getCurrentAnim().id.getId();
    f32 depth = 0.0f;
    if (ladder != nullptr && exitAnim == k_animDownExit)
        depth = ladder->getBottomExitDepth();
    else if (ladder != nullptr && (exitAnim == k_animUpExit || exitAnim == k_animUpExitOpening))
        depth = ladder->getTopExitDepth();
    if (depth == 0.0f)
        depth = ladderActor->getDepth() + self->getLocalInitialZ();
    self->setDepth(depth);

    player.m_wantedDirection = TavishDirection::None;
    player.m_digDirection = 0;
    setPhysicsDisabled(player, false);
    if (player.m_physComponent != nullptr)
        player.m_physComponent->recomputeOnChangingPolyline(0.1f);
    player.m_walkTarget = Vec2d(0.0f, 0.0f);
    player.m_secondMoveVector = Vec2d(0.0f, 0.0f);
    player.m_pendingPadAngle = -1.0f;
    player.changeStateWithExit(TavishState::STATE_IDLE);
    player.m_tapTarget = ActorRef();
    player.m_interactionActor = ActorRef();
    player.m_moveMode = 0;
    player.m_backOnGround = true;
    player.setCameraIgnoreZ(false);

    if (exitAnim != k_animRefused && ladder != nullptr && ladder->hasTrapDoor())
    {
        ladder->setTrapDoorPassable(true);
        ladder->setPhantomShapeId(k_passablePhantomShape);
    }
}
} // namespace ZOR
