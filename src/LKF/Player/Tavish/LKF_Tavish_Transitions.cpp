// The player's transition step: the rules that decide, once a frame, whether
// the character leaves its current state, the exit hook run before every
// change, and the probes of the surroundings the rules rest on (ground,
// walls, steps and drops, back walls, crushing objects overhead).

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/SubStates/DigState.h"
#include "LKF/Player/Tavish/SubStates/GoDepthState.h"
#include "LKF/Player/Tavish/SubStates/MineState.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
using namespace TavishState;

namespace
{
// Collision masks of the probes: ground and environment, walls (back walls
// and crushing objects too), free space above a step.
constexpr u32 k_maskWall = 0x402;
constexpr u32 k_maskFreeSpace = 0x400;

// Wall kinds of checkWalls: a wall on the left or right (the steps are
// k_wallStepRight and k_wallStepLeft).
constexpr u32 k_wallLeft = 1;
constexpr u32 k_wallRight = 2;
// Trench kinds of checkTranchee.
constexpr u32 k_trancheeClimbOut = 3;
constexpr u32 k_trancheeJumpIn = 4;

const StringID k_animIdleItem(0x53EE1623u);
using TavishAnim::k_animCannotUse;
using TavishAnim::k_animCannotUseHeavy;
using TavishAnim::k_animJumpOff;
using TavishAnim::k_animJumpOffStealth;
using TavishAnim::k_animPunchSlide;
using TavishAnim::k_animRun;
using TavishAnim::k_animThrowWait;
const StringID k_boneHead("B_HEAD");

constexpr f32 k_defaultHeadHeight = 1.6f;

bool isWallStepKind(u32 kind)
{
    return kind == k_wallStepRight || kind == k_wallStepLeft;
}
} // namespace

// ---- small helpers

LKF_Tavish::CurrentAnim LKF_Tavish::getCurrentAnim() const
{
    CurrentAnim anim;
    if (m_animComponent == nullptr)
        return anim;
    anim.subAnims = m_animComponent->getNumAnimsPlaying() > 0;
    anim.id = anim.subAnims ? m_animComponent->getAnimsPlayingName(0) : m_animComponent->getLastAnimSet();
    anim.time = m_animComponent->getCurTime(0);
    anim.duration = m_animComponent->getAnimDuration(anim.id);
    anim.finished = m_animComponent->isAnimToPlayFinished();
    anim.looped = m_animComponent->getIsLooped();
    anim.blending = m_animComponent->isBlending();
    return anim;
}

void LKF_Tavish::playAnim(const StringID& anim)
{
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(anim);
}

void LKF_Tavish::setAnimSpeed(f32 speed)
{
    if (m_animComponent == nullptr)
        return;
    for (AnimLightFrameInfo& entry : m_animComponent->getSubAnimsToPlay())
        entry.m_subAnimFrameInfo.m_playRate = speed;
}

Vec2d LKF_Tavish::getHeadPos() const
{
    const i32 bone =
        m_headBone >= 0 || m_animComponent == nullptr ? m_headBone : m_animComponent->getBoneIndex(k_boneHead);
    Vec2d head;
    if (getBoneTransform(bone, head, nullptr))
        return head;
    return getActor()->get2DPos() + Vec2d(0.0f, k_defaultHeadHeight);
}

// ---- the transition step

void LKF_Tavish::StateMachine_UpdateTransition(f32 dt)
{
    if (getActor() == nullptr)
        return;
    switch (m_stateMachine.m_currentStateId)
    {
    case STATE_IDLE:
        transitionIdle();
        break;
    case STATE_MOVE:
        transitionMove(dt);
        break;
    case STATE_UTURN:
        transitionUTurn(dt);
        break;
    case STATE_HIT:
        transitionHit();
        break;
    case STATE_DEAD:
        transitionDead();
        break;
    case STATE_AIM_PREPARE:
        transitionAimPrepare();
        break;
    case STATE_THROW:
        if (getCurrentAnim().finished)
        {
            m_digSwipe = false;
            m_sideSwipe = false;
            m_useSwipe = false;
            m_walkTarget = Vec2d(0.0f, 0.0f);
            setAnimSpeed(1.0f);
            changeStateWithExit(STATE_IDLE);
        }
        break;
    case STATE_DROP:
        transitionDrop();
        break;
    case STATE_REFUSED:
        transitionRefused();
        break;
    case STATE_GRAB:
        transitionGrab();
        break;
    case STATE_DIG:
        transitionDig();
        break;
    case STATE_USE:
        transitionUse(dt);
        break;
    case STATE_GODEPTH:
        // The entry test is made twice in a row: on the entry frame the
        // sub-state starts twice (its start only sets its phase and timers).
        for (u32 test = 0; test < 2; ++test)
        {
            if (m_stateMachine.m_stateChanged && m_goDepthState != nullptr)
                m_goDepthState->onEnter();
        }
        break;
    case STATE_MINE_DEFUSE:
        if (m_mineState != nullptr)
            m_mineState->onUpdate(dt);
        break;
    default:
        break;
    }
}

bool LKF_Tavish::punchRequested(bool wantedDirectionHits) const
{
    return wantedDirectionHits || ((m_padAction == 5 || m_padAction == 6) && !m_digGround);
}

void LKF_Tavish::transitionIdle()
{
    const bool heavy = m_heavyItem.isValid();
    const CurrentAnim anim = getCurrentAnim();
    if (anim.subAnims && anim.id != k_animIdleItem && anim.id != k_animThrowWait && !heavy)
        m_carriedInHand = false;

    isUTurnNeeded();

    if (isAbleToDig())
    {
        QD2_DigRegionComponent* region = isInDigArea(0.5f);
        m_digGround = false;
        if (region == nullptr)
            m_digSwipe = false;
        else if (heavy)
            m_digSwipe = false;
        else
        {
            m_digGround = isDiggableAround(region) && m_digAllowed;
            if (m_digSwipe && isDiggable(region, m_wantedDirection))
            {
                m_actionLock = false;
                changeStateWithExit(STATE_DIG);
            }
        }
    }

    if (punchRequested(m_sideSwipe &&
                       (m_wantedDirection == TavishDirection::Right || m_wantedDirection == TavishDirection::Left)))
    {
        if (m_optNoPunch || heavy)
            m_sideSwipe = false;
        else
            changeStateWithExit(STATE_HIT);
    }

    if (m_pendingKind == DRCInteract_Dog && !heavy)
    {
        m_dogOrderTargetKind = 0;
        changeStateWithExit(STATE_DOG);
    }

    if (checkCrush())
    {
        m_deathKind = 9;
        changeStateWithExit(STATE_DEAD);
    }

    probeSurroundings();

    if (isWallStepKind(m_wallKind) && !m_wallClear && m_onClimbable)
        m_trancheeKind = k_trancheeClimbOut;
    if (!m_digGround && !heavy && (m_wantedDirection == TavishDirection::Up || m_padUpRequest) &&
        ((!m_onClimbable && m_trancheeKind == k_trancheeClimbOut) ||
         (m_onClimbable && isWallStepKind(m_wallKind) && !m_wallClear)))
    {
        m_padUpRequest = false;
        changeStateWithExit(STATE_TRANCHEE);
    }

    if (isMoveNeeded() && !m_optNoMove)
        changeStateWithExit(STATE_MOVE);
    else
    {
        if (LKF_InteractiveGenComponent* target = interactiveOf(m_wantedTarget))
            target->setStatus(0);
        handleInteraction(false);
    }

    if (inputLaunch() && checkThrowFreeSpace())
        changeStateWithExit(STATE_AIM);

    if (!m_optNoMove && m_uTurnNeeded)
        changeStateWithExit(STATE_UTURN);
}

void LKF_Tavish::probeSurroundings()
{
    checkGround(true, 0.0f);
    probeWalls(0.6f);
    m_trancheeKind = checkTranchee(m_stepHeight);
    updateIsBlockingContact();
    Actor* wall = m_wallActor.getActor();
    if (wall != nullptr && wall->GetComponent<LKF_Breakable>() != nullptr)
        m_blockingContact = false;
    m_stoppedAtEdge = m_trancheeKind != 0 && !checkProximity();
}

void LKF_Tavish::probeWalls(f32 margin)
{
    const u64 walls = checkWalls(m_wallActor, m_wallDistance, margin);
    m_wallKind = static_cast<u32>(walls & 0xFFFFFFFFu);
    m_wallClear = (walls >> 32) != 0;
}

void LKF_Tavish::transitionMove(f32 dt)
{
    const bool heavy = m_heavyItem.isValid();
    const bool right = !isFacingLeft();
    isUTurnNeeded();

    if (inputLaunch() && checkThrowFreeSpace())
        changeStateWithExit(STATE_AIM);

    if (checkCrush())
    {
        m_deathKind = 9;
        changeStateWithExit(STATE_DEAD);
    }

    if (isAbleToDig())
    {
        QD2_DigRegionComponent* region = isInDigArea(0.5f);
        if (region == nullptr || heavy)
        {
            m_digGround = false;
            m_digSwipe = false;
        }
        else
        {
            if (isDiggableAround(region) && m_digAllowed)
            {
                if (!m_digGround)
                {
                    m_digGround = true;
                    m_moveMode = 3;
                    updateMove(dt);
                }
            }
            else if (m_digGround)
            {
                m_digGround = false;
                m_moveMode = 3;
            }
            if (m_digSwipe)
            {
                if (isDiggable(region, m_wantedDirection))
                {
                    m_actionLock = false;
                    changeStateWithExit(STATE_DIG);
                }
                else
                {
                    m_digGround = false;
                    m_digSwipe = false;
                }
            }
        }
    }

    if (punchRequested((m_wantedDirection == TavishDirection::Right && right) ||
                       (m_wantedDirection == TavishDirection::Left && !right)))
    {
        if (!m_optNoPunch && !heavy && m_stateMachine.m_timeInState > 0.1f)
        {
            if (!GameManagerServices::padConnected() || m_sideSwipe)
                changeStateWithExit(STATE_HIT);
        }
        else
            m_sideSwipe = false;
    }

    if (m_pendingKind == DRCInteract_Dog && !heavy)
        changeStateWithExit(STATE_DOG);

    if (m_uTurnNeeded)
        changeStateWithExit(STATE_UTURN);

    m_trancheeKind = checkTranchee(m_stepHeight);
    if (isWallStepKind(m_wallKind) && !m_wallClear && m_onClimbable)
        m_trancheeKind = k_trancheeClimbOut;
    if (!m_digGround && !m_onClimbable && m_trancheeKind == k_trancheeClimbOut && !heavy &&
        (m_wantedDirection == TavishDirection::Up || m_padUpRequest))
    {
        m_padUpRequest = false;
        changeStateWithExit(STATE_TRANCHEE);
    }

    m_targetReachedFlag = targetReached();
    if (!m_targetReachedFlag && !m_blockingContact)
    {
        handleInteraction(true);
        return;
    }
    Actor* target = m_wantedTarget.getActor();
    if (!m_blockingContact && target != nullptr)
        getActor()->setIsFlipped(getActor()->get2DPos().x > target->get2DPos().x);
    m_targetReachedFlag = true;
    m_autoReach = false;
    if (target == nullptr)
        return;
    LKF_InteractiveGenComponent* interactive = target->GetComponent<LKF_InteractiveGenComponent>();
    if (interactive == nullptr)
    {
        resetTarget();
        return;
    }
    if (m_blockingContact && interactive->getItemType() == k_itemTypeLadder)
    {
        m_autoReach = true;
        return;
    }
    // The walk stopped at (or against) the wanted target: it is the actor the
    // character now touches, which uses and grabs that need contact ask for.
    m_lastBumpedActor = m_wantedTarget;
    interactive->setStatus(0);
    handleInteraction(false);
}

void LKF_Tavish::transitionUTurn(f32 dt)
{
    const bool heavy = m_heavyItem.isValid();
    probeWalls(0.6f);
    m_trancheeKind = checkTranchee(m_stepHeight);

    if (m_carriedInHand && !heavy)
        m_carriedInHand = false;

    if (m_trancheeKind == k_trancheeDrop || m_wallKind == k_wallLeft || m_wallKind == k_wallRight || m_optSad)
    {
        if (m_physComponent != nullptr)
        {
            m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
            m_physComponent->m_extraValueA = 5.0f;
        }
    }

    if (m_actionLock)
        m_sideSwipe = false;

    const CurrentAnim anim = getCurrentAnim();
    const bool ends =
        (!anim.looped && anim.finished) || (!m_actionLock && (m_sideSwipe || std::fabs(m_padStick.x) > 0.5f));
    if (!ends)
        return;

    // Both turn markers belong to this turn: a go marker left raised would
    // push the next turn backwards from its first frame.
    m_stopMarker = false;
    m_goMarker = false;
    m_actionLock = false;
    if (m_physComponent != nullptr)
        m_physComponent->m_extraValueA = 1.0f;
    Actor* actor = getActor();
    actor->setIsFlipped(!actor->isFlipped());

    if (m_moveMode == 0)
    {
        changeStateWithExit(STATE_IDLE);
        return;
    }
    if (m_moveMode == 1 || m_stealth || heavy)
    {
        m_moveMode = 0;
        m_uTurnNeeded = false;
        updateMove(dt);
    }
    else if (std::fabs(m_padStick.x) > 0.5f && !m_optNoRun)
    {
        m_moveMode = 2;
        m_uTurnNeeded = false;
        playAnim(k_animRun);
    }
    else
    {
        const LKF_Tavish_Template* tpl = getTavishTemplate();
        const f32 walkSpeed = tpl != nullptr ? tpl->m_walkSpeed : 3.0f;
        if (m_physComponent != nullptr)
        {
            const f32 s = isFacingLeft() ? -1.0f : 1.0f;
            m_physComponent->setSpeed(Vec2d(0.3f * walkSpeed * s, m_physComponent->getSpeed().y));
        }
        m_moveMode = 3;
        m_uTurnNeeded = false;
        chooseAnimIdle();
    }
    changeStateWithExit(STATE_MOVE);
}

void LKF_Tavish::transitionHit()
{
    m_digSwipe = false;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const f32 transitionDelay = tpl != nullptr ? tpl->m_transitionDelay : 0.3f;
    const CurrentAnim anim = getCurrentAnim();
    const bool nearEnd = anim.time > anim.duration - transitionDelay;
    if (nearEnd && m_sideSwipe)
        m_punchQueued = true;
    if (m_punchQueued)
    {
        if (!m_actionLock)
        {
            m_punchQueued = false;
            m_hitMarker = false;
            m_stopMarker = false;
            m_walkTarget = Vec2d(0.0f, 0.0f);
            m_sideSwipe = false;
            changeStateWithExit(STATE_HIT);
        }
    }
    else if (anim.finished || canBeInterrupted())
    {
        m_hitMarker = false;
        m_stopMarker = false;
        m_walkTarget = Vec2d(0.0f, 0.0f);
        m_sideSwipe = false;
        m_moveMode = 3;
        changeStateWithExit(STATE_IDLE);
        return;
    }
    if (anim.id != k_animPunchSlide)
        m_sideSwipe = false;

    if (m_wantedDirection == TavishDirection::Left || m_padAction == 5)
        getActor()->setIsFlipped(true);
    else if (m_wantedDirection == TavishDirection::Right || m_padAction == 6)
        getActor()->setIsFlipped(false);
}

void LKF_Tavish::transitionDead()
{
    if (m_restoreTriggered)
        return;
    if (m_stateMachine.m_timeInState <= m_deathDelay && !m_deathMarker)
    {
        const CurrentAnim anim = getCurrentAnim();
        if (anim.looped || !anim.finished)
            return;
    }
    m_touchHoldTime = -1.0f;
    m_autoReach = false;
    m_wantedDirection = TavishDirection::None;
    m_walkTarget = Vec2d(0.0f, 0.0f);
    m_lastBumpedActor = ActorRef();
    m_restoreTriggered = true;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->triggerRestoreDeath(getActor()->getRef());
}

void LKF_Tavish::transitionAimPrepare()
{
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const Vec2d offset = tpl != nullptr ? tpl->m_touchSelfOffset : Vec2d(0.0f, 0.6f);
    const Vec2d origin = getActor()->get2DPos() + offset;
    const Vec2d touch(m_touchWorldPos.x, m_touchWorldPos.y);
    if ((touch - origin).sqrnorm() > 0.25f)
        changeStateWithExit(STATE_AIM);
    else if (!m_touchHeld)
        changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::transitionDrop()
{
    if (m_dropMarker)
    {
        const bool heavy = m_heavyItem.isValid();
        ActorRef& itemRef = heavy ? m_heavyItem : m_carriedItem;
        if (Actor* item = itemRef.getActor())
        {
            if (StickToPolylinePhysComponent* physics = item->GetComponent<StickToPolylinePhysComponent>())
                physics->setDisabled(false);
            if (LKF_InteractiveGenComponent* interactive = item->GetComponent<LKF_InteractiveGenComponent>())
            {
                interactive->onRelease();
                interactive->setStatus(0);
                if (heavy)
                    item->setDepth(getActor()->getDepth() + interactive->getDepthOffset());
            }
        }
        itemRef = ActorRef();
        resetTarget();
        m_dropMarker = false;
        m_useSwipe = false;
        m_carriedInHand = false;
    }
    if (getCurrentAnim().finished || canBeInterrupted())
        changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::transitionRefused()
{
    const CurrentAnim anim = getCurrentAnim();
    const StringID own = m_heavyItem.isValid() ? k_animCannotUseHeavy : k_animCannotUse;
    if (anim.id != own)
        return;
    if (!anim.finished && !canBeInterrupted())
        return;
    m_sideSwipe = false;
    changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::transitionGrab()
{
    if (!m_grabDone)
        return;
    m_grabDone = false;
    LKF_GameManager* manager = LKF_GameManager::getInstance();
    Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
    if (dog != nullptr && std::fabs(dog->get2DPos().x - getActor()->get2DPos().x) <= 0.25f)
        changeStateWithExit(STATE_PLAY_WITH_DOG);
    else
        changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::transitionDig()
{
    const i32 ground = checkGround(false, 0.3f);
    m_sideSwipe = false;
    if (m_digHitMarker)
    {
        m_digHitMarker = false;
        sendDigHits();
    }
    const CurrentAnim anim = getCurrentAnim();
    if (QD2_DigRegionComponent* region = isInDigArea(0.5f))
    {
        if (m_digSwipe && isAbleToDig() && isDiggable(region, m_wantedDirection) && canBeInterrupted())
            changeStateWithExit(STATE_DIG);
        if (!anim.finished && (ground == 5 || m_digDirection == 4 || m_digDirection == 7 || m_digDirection == 8))
            return;
    }
    else
    {
        m_actionLock = true;
        if (!anim.finished)
            return;
    }
    // The dig's end returns the character to STATE_IDLE.
    if (m_digState != nullptr)
        m_digState->onExit();
    else
        changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::sendDigHits()
{
    if (m_hitDetector == nullptr)
        return;
    Actor* self = getActor();
    const Vec2d down(0.0f, -1.0f);
    m_hitDetector->setDirection(down);
    // Copied first: a hit may make an actor leave the detector.
    const ActorList inside = m_hitDetector->getActorsInside();
    for (const ActorRef& ref : inside)
    {
        Actor* target = ref.getActor();
        if (target == nullptr || ref == m_carriedItem)
            continue;
        sendStrikeHit(*self, *target, down, self->get2DPos());
    }
}

// ---- the exit hook

void LKF_Tavish::onExitState()
{
    switch (m_stateMachine.m_currentStateId)
    {
    case STATE_DOG:
        m_actionLock = false;
        break;
    case STATE_USE:
        onExitUse();
        break;
    case STATE_HEAL:
        exitHeal();
        break;
    case STATE_DRIVE:
        onExitDrive();
        break;
    case STATE_PLAY_WITH_DOG:
        exitPlayWithDog();
        break;
    case STATE_HIT:
        if (m_padAction == 5 || m_padAction == 6)
            m_padAction = 0;
        m_punchHitActors.clear();
        break;
    case STATE_LOCK_AND_PLAY_ANIM:
        if (m_savedDepth != k_noSavedDepth)
        {
            getActor()->setDepth(m_savedDepth);
            m_savedDepth = k_noSavedDepth;
        }
        break;
    case STATE_AIM:
        m_launchPressCount = 0;
        m_touchHeld = false;
        m_touchOnCharacter = false;
        m_aimCancel = false;
        setAnimSpeed(1.0f);
        break;
    case STATE_DIG:
        if (m_digState != nullptr)
            m_digState->onExit();
        break;
    case STATE_GODEPTH:
        m_goDepthState->onExit();
        break;
    default:
        break;
    }
}

// ---- probes

bool LKF_Tavish::canBeInterrupted()
{
    if (m_actionLock)
        return false;
    return (std::fabs(m_padStick.x) > 0.5f && !m_useButtonHeld) || m_sideSwipe || m_digSwipe;
}

bool LKF_Tavish::isMoveNeeded()
{
    bool needed = false;
    if (m_walkTarget != Vec2d(0.0f, 0.0f))
    {
        const f32 dx = m_walkTarget.x - getActor()->get2DPos().x;
        needed = dx * dx > 0.01f;
    }
    if (!needed)
        m_autoReach = false;
    return needed;
}

void LKF_Tavish::isUTurnNeeded()
{
    m_uTurnNeeded = false;
    m_uTurnAtTarget = false;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const f32 x = getActor()->get2DPos().x;
    const bool right = !isFacingLeft();
    const bool hasTarget = m_walkTarget != Vec2d(0.0f, 0.0f);

    if (!GameManagerServices::padConnected() && hasTarget && !(m_touchOnCharacter && m_carriedItem.isValid()))
    {
        const f32 dx = m_walkTarget.x - x;
        if ((dx > 0.1f && !right) || (dx < -0.1f && right))
            m_uTurnNeeded = true;
        const f32 tapDelay = tpl != nullptr ? tpl->m_tapDelay : 1.0f;
        if (m_touchHoldTime > 0.0f && m_touchHoldTime < tapDelay)
            m_uTurnNeeded = false;
    }

    if (!m_autoReach)
    {
        const f32 length = m_padStick.norm();
        if (length > 0.01f && tpl != nullptr)
        {
            const f32 halfCone = tpl->m_padHorizontalCone * 0.5f * 3.14159265f / 180.0f;
            if (std::fabs(m_padStick.y) / length < std::sin(halfCone))
            {
                const f32 nx = m_padStick.x / length;
                const f32 cosHalf = std::cos(halfCone);
                if ((nx > cosHalf && !right && m_padDirection == 1) || (nx < -cosHalf && right && m_padDirection == 2))
                    m_uTurnNeeded = true;
            }
        }
    }
    else if (!m_targetReachedFlag && m_interactionActor.isValid())
    {
        const f32 d = m_walkTarget.x - x;
        const bool behind = right ? d < 0.0f : d > 0.0f;
        if (behind)
            m_uTurnNeeded = true;
        if (d * d < 0.25f)
        {
            m_uTurnNeeded = false;
            if (behind)
            {
                m_uTurnAtTarget = true;
                m_moveMode = 1;
            }
        }
    }
}

i32 LKF_Tavish::checkGround(bool playFall, f32 minNormalY)
{
    m_onClimbable = false;
    m_climbableActor = ActorRef();
    m_groundActor = ActorRef();
    if (m_physComponent == nullptr)
        return 0;
    Actor* actor = getActor();
    if (const PolyLineEdge* edge = m_physComponent->getStickedEdge())
    {
        Vec2d normal(0.0f, 0.0f);
        edge->getNormal(normal);
        if (!(normal.y > (minNormalY == 0.0f ? 0.8f : minNormalY)))
            return 0;
        if (PolyLine* polyline = m_physComponent->getStickedPolyline())
        {
            m_groundActor = polyline->getOwnerActor();
            LKF_InteractiveGenComponent* interactive = interactiveOf(m_groundActor);
            if (interactive != nullptr && interactive->isClimbable())
            {
                m_onClimbable = true;
                m_climbableActor = m_groundActor;
                m_slideValue = 4.0f;
            }
        }
        return 5;
    }
    AIUtils::SRayCastContactInfo hit;
    if (!AIUtils::RayCast_GetClosestCollision(actor->get2DPos(), Vec2d(0.0f, -0.8f), actor->getDepth(), hit,
                                              AIUtils::NoEdge, 0, k_maskGround))
        return 0;
    if (playFall && hit.m_distance > 0.6f)
    {
        const CurrentAnim anim = getCurrentAnim();
        if (anim.subAnims && anim.id != k_animJumpOff && anim.id != k_animJumpOffStealth)
            playAnim(m_stealth ? k_animJumpOffStealth : k_animJumpOff);
        m_actionLock = true;
    }
    return 5;
}

u64 LKF_Tavish::checkWalls(ActorRef& wallActor, f32& wallDistance, f32 margin)
{
    wallActor = ActorRef();
    wallDistance = 0.0f;
    m_wallSurfaceFlag = 0;
    bool clear = true;
    u32 kind = 0;
    Actor* actor = getActor();
    const f32 s = isFacingLeft() ? -1.0f : 1.0f;
    const Vec2d pos = actor->get2DPos();
    const f32 depth = actor->getDepth();
    const f32 clearLimit = margin + 0.12f;
    const Vec2d ray(2.0f * s, 0.0f);

    AIUtils::SRayCastContactInfo hit;
    const Vec2d headStart(pos.x - 0.3f * s, getHeadPos().y + 0.3f);
    if (AIUtils::RayCast_GetClosestCollision(headStart, ray, depth, hit, AIUtils::NoEdge, 0, k_maskWall))
    {
        m_wallSurfaceFlag = hit.m_polyline != nullptr && hit.m_polyline->getOwnerFrieze() != nullptr ? 1 : 0;
        wallActor = AIUtils::getActorFromContact(hit.m_ownerRef) != nullptr
                        ? ActorRef(AIUtils::getActorFromContact(hit.m_ownerRef)->getRef())
                        : ActorRef();
        wallDistance = hit.m_edge != nullptr ? hit.m_edge->m_length : 0.0f;
        clear = hit.m_distance - 0.3f >= clearLimit;
        kind = hit.m_pos.x < pos.x ? k_wallLeft : k_wallRight;
    }

    const Vec2d kneeStart(pos.x - 0.3f * s, pos.y + 0.3f);
    if (AIUtils::RayCast_GetClosestCollision(kneeStart, ray, depth, hit, AIUtils::NoEdge, 0, k_maskWall) &&
        hit.m_edge != nullptr)
    {
        if (hit.m_distance - 0.3f < clearLimit)
            clear = false;
        const PolyLineEdge& edge = *hit.m_edge;
        const Vec2d lowered = hit.m_pos - Vec2d(0.0f, 0.3f);
        Actor* owner = AIUtils::getActorFromContact(hit.m_ownerRef);
        f32 height = edge.m_length;
        if (height > 1.5f)
        {
            const f32 toStart = (lowered - edge.m_pos).norm();
            const f32 toEnd = (lowered - (edge.m_pos + edge.m_vector)).norm();
            if (owner != nullptr)
                height = pos.x < owner->get2DPos().x ? edge.m_length - toStart : toStart;
            else
                height = s > 0.0f ? toEnd : toStart;
        }
        wallActor = owner != nullptr ? ActorRef(owner->getRef()) : wallActor;
        wallDistance = height;
        const bool step = std::fabs(height - m_stepHeightMax) < m_stepHeightTolerance;
        if (step && owner != nullptr)
        {
            AIUtils::SRayCastContactInfo above;
            if (AIUtils::RayCast_GetClosestCollision(kneeStart + Vec2d(0.0f, 1.3f), Vec2d(s, 0.0f), depth, above,
                                                     AIUtils::NoEdge, 0, k_maskFreeSpace))
                return (static_cast<u64>(clear) << 32) | (s > 0.0f ? k_wallRight : k_wallLeft);
        }
        if (hit.m_normal.x > 0.95f)
            kind = step ? k_wallStepRight : k_wallLeft;
        else if (hit.m_normal.x < -0.95f)
            kind = step ? k_wallStepLeft : k_wallRight;
    }
    return (static_cast<u64>(clear) << 32) | kind;
}

u32 LKF_Tavish::checkTranchee(f32& stepHeight)
{
    const PhysWorld* world = PhysWorld::getptr();
    Actor* actor = getActor();
    if (world == nullptr || actor == nullptr)
        return 0;
    const Vec2d pos = actor->get2DPos();
    const f32 depth = actor->getDepth();
    const bool right = !isFacingLeft();
    RayCastContacts contacts;
    if (!world->rayCastEnvironment(pos, pos + Vec2d(0.0f, -1.0f), k_maskGround, depth, contacts))
        return 0;

    u32 result = 0;
    f32 nearest = 3.4028235e38f;
    for (const SRayCastContact& contact : contacts)
    {
        if (!(contact.m_enterT < nearest))
            continue;
        nearest = contact.m_enterT;
        result = 0;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(contact.m_ownerRef, contact.m_enterEdge, polyline, edge);
        if (edge == nullptr)
            continue;
        // The neighbour ahead: after the edge when it runs the way the
        // character faces, before it otherwise.
        const bool forward = (edge->m_direction.x >= 0.0f) == right;
        PolyLine* adjacentLine = nullptr;
        u32 adjacentIndex = AIUtils::NoEdge;
        AIUtils::getAdjacentEdge(polyline, contact.m_enterEdge, forward, adjacentLine, adjacentIndex);
        const PolyLineEdge* adjacent = nullptr;
        AIUtils::getPolyLine(adjacentLine != nullptr ? adjacentLine->getRef() : ObjectRef(), adjacentIndex,
                             adjacentLine, adjacent);
        if (adjacent == nullptr)
            continue;
        Vec2d normal(0.0f, 0.0f);
        if (!edge->getNormal(normal))
            continue;
        normal.normalize();
        const f32 t = adjacent->m_direction.dot(normal);
        if (!(std::fabs(t) > 0.995f))
            continue;
        const f32 f = std::fabs(pos.x - adjacent->m_pos.x);
        const f32 u = adjacent->m_length;
        if (std::fabs(u - m_stepHeightMax) < m_stepHeightTolerance)
        {
            stepHeight = u;
            if (right)
                result = t > 0.0f && f < m_stepFarDistance    ? k_trancheeClimbOut
                         : t < 0.0f && f < m_stepNearDistance ? k_trancheeJumpIn
                                                              : 0;
            else
                result = t > 0.0f && f < m_stepNearDistance  ? k_trancheeJumpIn
                         : t < 0.0f && f < m_stepFarDistance ? k_trancheeClimbOut
                                                             : 0;
            continue;
        }
        // Going down the way the character faces: forward along a falling
        // edge, or backward along a rising one.
        const bool goesDown = forward ? adjacent->m_direction.y < 0.0f : adjacent->m_direction.y > 0.0f;
        if (f < m_stepNearDistance && goesDown)
        {
            const f32 s = right ? 1.0f : -1.0f;
            AIUtils::SRayCastContactInfo below;
            const bool landing = AIUtils::RayCast_GetClosestCollision(pos + Vec2d(0.8f * s, 0.0f), Vec2d(0.0f, -2.0f),
                                                                      depth, below, AIUtils::NoEdge, 0, k_maskGround) &&
                                 below.m_distance < m_stepHeightTolerance + m_stepHeightMax + 0.3f;
            result = landing ? 0 : k_trancheeDrop;
        }
    }
    return result;
}

bool LKF_Tavish::checkBackWalls()
{
    Actor* actor = getActor();
    const f32 s = isFacingLeft() ? -1.0f : 1.0f;
    AIUtils::SRayCastContactInfo hit;
    return AIUtils::RayCast_GetClosestCollision(AIUtils::getFeetPos(actor), Vec2d(-0.6f * s, 0.0f), actor->getDepth(),
                                                hit, AIUtils::NoEdge, 0, k_maskWall);
}

bool LKF_Tavish::checkCrush()
{
    Actor* actor = getActor();
    const Vec2d head(actor->get2DPos().x, getHeadPos().y);
    AIUtils::SRayCastContactInfo hit;
    if (!AIUtils::RayCast_GetClosestCollision(head, Vec2d(0.0f, 0.4f), actor->getDepth(), hit, AIUtils::NoEdge, 0,
                                              k_maskWall))
        return false;
    Actor* above = AIUtils::getActorFromContact(hit.m_ownerRef);
    if (above == nullptr)
        return false;
    const Vec2d abovePos = above->get2DPos();
    if (above != m_crushActor)
    {
        m_crushActor = above;
        m_crushLastPos = abovePos;
        m_crushMoveCount = 0;
        return false;
    }
    if (abovePos != m_crushLastPos)
    {
        ++m_crushMoveCount;
        m_crushLastPos = abovePos;
        return m_crushMoveCount > 1;
    }
    m_crushMoveCount = 0;
    return false;
}
} // namespace ZOR
