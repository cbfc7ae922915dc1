// The player controller: the per-frame run of the current state (its start
// on the frame it was entered, then its work), the walk, run, stop and idle
// animation choices, the punch and the states that end by themselves.

#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/BarbedWire.h"
#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Player/Tavish/SubStates/DigState.h"
#include "LKF/Player/Tavish/SubStates/GoDepthState.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
using namespace TavishState;

namespace
{
using TavishAnim::k_animCannotUse;
using TavishAnim::k_animCannotUseHeavy;
using TavishAnim::k_animJumpOff;
using TavishAnim::k_animJumpOffStealth;
using TavishAnim::k_animPunchSlide;
using TavishAnim::k_animRun;
using TavishAnim::k_animThrowWait;

// Pad action codes: climb request, climbable obstacle ahead.
constexpr u32 k_padClimb = 1;
constexpr u32 k_padClimbable = 4;
constexpr u32 k_deathSound = 0xD6F6C6D9u;

const StringID k_animDigIdle("DIG_IDLE");
const StringID k_animIdleStealth("IDLE_STEALTH");
const StringID k_animIdleWalkOnly(0xF66492C6u);
const StringID k_animIdleFlag("IDLE_FLAG");
const StringID k_animIdleVariant(0x19AD7C95u);
const StringID k_animIdleSad("IDLE_SAD");
const StringID k_animIdleTired("IDLE_TIRED");
const StringID k_animCarryIdle("CARRY_IDLE");
const StringID k_animWalkStepBack("WALK_STEP_BACK");
const StringID k_animCanClimb("CAN_CLIMB");
const StringID k_animCanClimbIdle("CAN_CLIMB_IDLE");
const StringID k_animCanClimbStealth("CAN_CLIMB_STEALTH");
const StringID k_animCanClimbStealthIdle(0x890F4034u);
const StringID k_animBlocked(0x07D9CF0Au);
const StringID k_animBlockedStealth(0x68FF5A97u);
const StringID k_animDigWalk("DIG_WALK");
const StringID k_animCarryWalk("CARRY_WALK");
const StringID k_animWalkStealth("WALK_STEALTH");
const StringID k_animWalkOnly(0xDBE9F9A2u);
const StringID k_animWalkFlag("WALK_FLAG");
const StringID k_animWalkSad("WALK_SAD");
const StringID k_animWalkTired("WALK_TIRED");
const StringID k_animRunFlag("RUN_FLAG");
const StringID k_animCannotJump("CANNOT_JUMP");
const StringID k_animCannotJumpIdle("CANNOT_JUMP_IDLE");
const StringID k_animPunchStealth("PUNCH_STEALTH");
const StringID k_animCannotHit("CANNOT_HIT");
const StringID k_animPunches[3] = {StringID("PUNCH"), StringID(0x4576B36Fu), StringID(0xD7319F89u)};
const StringID k_animDeathFlag("DEATH_FLAG");
const StringID k_animCarryPutDown("CARRY_PUT_DOWN");
const StringID k_animClimbUp("CLIMB_UP");
const StringID k_animClimbDown("CLIMB_DOWN");
const StringID k_animCoverExit("COVER_EXIT");
const StringID k_animCoverEnter("COVER_ENTER");
const StringID k_animRunStrike("RUN_STRIKE");
const StringID k_animPunchStrike("PUNCH_STRIKE");
const StringID k_animRunStrikeFlag("RUN_STRIKE_FLAG");
const StringID k_animRunBackFlag("RUN_BACK_FLAG");
const StringID k_animDigFall("DIG_FALL");

// The death animation and pad rumble (0: none) of each death kind 1 to 9.
struct DeathEntry
{
    StringID anim;
    u32 rumble;
};
const DeathEntry k_deaths[9] = {
    {StringID("DEATH"), 3},      {StringID(0x5B561C9Au), 0}, {StringID(0x9521D7B3u), 0},
    {StringID("DEATH_BACK"), 3}, {StringID(0x41CEB494u), 0}, {StringID("DEATH_FIRE"), 0},
    {StringID(0xFA66A211u), 0},  {StringID("IDLE"), 0},      {StringID("DEATH_CRUSH"), 9},
};

// The turn animation of a move mode.
StringID uTurnAnim(u32 moveMode, bool flag, bool heavy, bool stealth, bool dig, bool sad, bool tired)
{
    switch (moveMode)
    {
    case 2:
        return StringID(sad ? "UTURN_SAD" : "UTURN_RUN");
    case 1:
        return flag      ? StringID("UTURN_FLAG")
               : heavy   ? StringID("CARRY_UTURN_WALK")
               : stealth ? StringID("UTURN_WALK_STEALTH")
               : sad     ? StringID("UTURN_SAD")
                         : StringID("UTURN_WALK");
    case 0:
        return flag      ? StringID("UTURN_FLAG")
               : heavy   ? StringID("CARRY_UTURN_IDLE")
               : stealth ? StringID("UTURN_STEALTH")
               : dig     ? StringID("UTURN_DIG")
               : sad     ? StringID("UTURN_SAD")
               : tired   ? StringID("UTURN_TIRED")
                         : StringID("UTURN");
    default:
        return StringID("UTURN");
    }
}

bool isBlockedAnim(const StringID& id)
{
    for (const StringID& blocked :
         {k_animIdleFlag, k_animIdleSad, k_animDigIdle, k_animCanClimb, k_animCanClimbIdle, k_animCanClimbStealth,
          k_animCanClimbStealthIdle, k_animBlocked, k_animBlockedStealth})
        if (id == blocked)
            return true;
    return false;
}

f32 signOf(f32 value)
{
    return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}
} // namespace

// ---- helpers

void LKF_Tavish::setCollisionShape(bool stealthShape)
{
    if (m_phantom != nullptr)
        m_phantom->setShape(StringID(stealthShape ? k_shapeStealth : k_shapeNormal));
}

void LKF_Tavish::sendGenericToSelf(const char* id)
{
    EventGeneric event;
    event.setSender(m_actor->getRef());
    event.setId(StringID(id));
    m_actor->onEvent(&event);
}

void LKF_Tavish::stopPhysics()
{
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
}

f32 LKF_Tavish::currentWalkSpeed() const
{
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    return tpl != nullptr ? tpl->m_walkSpeed : 3.0f;
}

f32 LKF_Tavish::currentSlowSpeed() const
{
    return m_curSlowSpeed;
}

bool LKF_Tavish::getAccumulatedRootMotion(Vec2d& motion) const
{
    if (m_animComponent == nullptr || !m_animComponent->canGetRootDelta(0))
        return false;
    motion = m_animComponent->getRootDeltaCumulated(false, true, 0, nullptr, nullptr, nullptr);
    return true;
}

bool LKF_Tavish::isMoving() const
{
    return getCurrentStateId() == STATE_MOVE && m_moveMode != 3;
}

// ---- the dispatch

void LKF_Tavish::StateMachine_UpdateStates(f32 dt)
{
    if (m_animComponent == nullptr || m_actor == nullptr)
        return;
    const bool entered = m_stateMachine.m_stateChanged;
    switch (getCurrentStateId())
    {
    case STATE_IDLE:
        updateStateIdle(entered);
        break;
    case STATE_MOVE:
        if (entered && !m_autoReach && !m_uTurnNeeded)
        {
            m_slideValue = k_brakingRate;
            m_carriedInHand = false;
            setAnimSpeed(1.0f);
        }
        updateStateMove(dt);
        break;
    case STATE_UTURN:
        updateStateUTurn(entered);
        break;
    case STATE_HIT:
        updateStateHit(entered);
        break;
    case STATE_DEAD:
        if (entered)
            enterDead();
        break;
    case STATE_LOCKED:
        if (entered)
            enterLocked();
        m_ownInteractiveOffRequest = true;
        break;
    case STATE_DROP:
        if (entered)
        {
            m_stateAnim = k_animCarryPutDown;
            playAnimRestart(m_stateAnim);
            m_actionLock = true;
        }
        break;
    case STATE_REFUSED:
        if (entered)
        {
            m_stateAnim = m_heavyItem.isValid() ? k_animCannotUseHeavy : k_animCannotUse;
            playAnimRestart(m_stateAnim);
            m_actionLock = true;
        }
        break;
    case STATE_CLIMB:
        updateStateClimb(entered || m_padAction == k_padClimb);
        break;
    case STATE_TRANCHEE:
        updateStateTranchee(entered);
        break;
    case STATE_AIM_PREPARE:
        if (entered)
        {
            m_stateAnim = k_animThrowWait;
            playAnimRestart(m_stateAnim);
            m_moveMode = 3;
        }
        else if (getCurrentAnim().finished)
            changeStateWithExit(STATE_IDLE);
        break;
    case STATE_SCRIPTED_WALK:
        updateScriptedWalk(entered);
        break;
    case STATE_STRIKE_RUN:
        updateStrikeRun(entered, dt);
        break;
    case STATE_DIG_FALL:
        updateDigFall();
        break;
    case STATE_AIM:
        if (entered)
            enterAim();
        updateAim(dt);
        break;
    case STATE_THROW:
        if (m_throwStart)
            enterThrow();
        updateThrow();
        break;
    case STATE_USE:
        if (entered)
            enterUse();
        else
            updateUse(dt);
        break;
    case STATE_GRAB:
        if (entered)
            enterGrab();
        else
        {
            updateGrab(dt);
            if (getCurrentAnim().finished || canBeInterrupted())
                exitGrab();
        }
        break;
    case STATE_GIVE:
        if (entered)
            enterGive();
        updateGive(dt);
        break;
    case STATE_HEAL:
        updateHeal(dt);
        break;
    case STATE_DRIVE:
        updateDrive(dt);
        break;
    case STATE_CELEBRATE:
        if (entered)
            enterCelebrate();
        else
            updateCelebrate(dt);
        break;
    case STATE_PLAY_WITH_DOG:
        if (entered)
            enterPlayWithDog();
        updatePlayWithDog(dt);
        break;
    case STATE_DOG:
        updateDogOrder(dt);
        break;
    case STATE_LOCK_AND_PLAY_ANIM:
        updateLockAndPlayAnim(dt);
        break;
    case STATE_DIG:
        if (m_digState == nullptr)
            break;
        if (!entered)
            m_digState->onUpdateDig(dt);
        else if (!m_actionLock)
            m_digState->onEnterDig();
        break;
    case STATE_GODEPTH:
        if (!entered && m_goDepthState != nullptr)
            m_goDepthState->onUpdate(dt);
        break;
    default:
        break;
    }
    m_stateMachine.update(dt);
}

// ---- idle

void LKF_Tavish::chooseAnimIdle()
{
    const bool heavy = m_heavyItem.isValid();
    StringID anim;
    bool stealthShape = false;
    if (m_digGround)
    {
        anim = k_animDigIdle;
        stealthShape = true;
    }
    else if (m_stealth && !heavy && !isDragging())
    {
        anim = k_animIdleStealth;
        stealthShape = true;
    }
    else if (m_optWalkOnly)
    {
        anim = k_animIdleWalkOnly;
        stealthShape = true;
    }
    else if (m_optFlagMode)
        anim = k_animIdleFlag;
    else if (m_optAnimVariant)
        anim = k_animIdleVariant;
    else if (m_optSad)
        anim = k_animIdleSad;
    else if (m_optTired)
        anim = k_animIdleTired;
    else
        anim = heavy ? k_animCarryIdle : m_idleAnim;
    playAnimRestart(anim);
    setCollisionShape(stealthShape);
    m_moveMode = 0;
}

void LKF_Tavish::updateStateIdle(bool entered)
{
    const CurrentAnim anim = getCurrentAnim();
    if (anim.subAnims && (anim.id == k_animJumpOff || anim.id == k_animJumpOffStealth))
    {
        if (!anim.finished || m_animComponent->isInTransition())
            return;
        m_moveMode = 3;
    }
    else if (!entered && m_moveMode == 0)
        return;
    chooseAnimIdle();
    m_throwStart = false;
    m_actionLock = false;
    m_brakeFrames = 0;
    sendGenericToSelf("IDLE");
    setCollisionShape(m_stealth);
    setAnimSpeed(1.0f);
}

// ---- walking

StringID LKF_Tavish::chooseWalkAnim(bool variants) const
{
    if (variants && m_digGround)
        return k_animDigWalk;
    if (m_heavyItem.isValid())
        return k_animCarryWalk;
    if (variants && m_stealth)
        return k_animWalkStealth;
    if (variants && m_optWalkOnly)
        return k_animWalkOnly;
    if (m_optFlagMode)
        return k_animWalkFlag;
    if (m_optSad)
        return k_animWalkSad;
    if (m_optTired)
        return k_animWalkTired;
    return m_walkAnim;
}

void LKF_Tavish::updateStateMove(f32 dt)
{
    m_wallActor = ActorRef();
    f32 margin = 0.5f;
    if (m_blockingContact)
        margin = 0.65f;
    else if (m_stealth)
        margin = 0.25f;
    else if (m_optSad)
        margin = 0.3f;
    else if (m_autoReach)
        margin = 0.35f;
    else if (m_digGround)
        margin = 0.25f;
    else if (m_moveMode == 2)
        margin = 0.35f;
    else if (m_moveMode == 1)
        margin = 0.2f;
    probeWalls(margin);
    m_trancheeKind = checkTranchee(m_stepHeight);
    checkGround(true, 0.0f);

    const CurrentAnim anim = getCurrentAnim();
    if (anim.id == k_animJumpOff || anim.id == k_animJumpOffStealth)
    {
        if (!anim.finished && !canBeInterrupted())
            return;
        m_moveMode = 3;
        m_physSpeedMemory = Vec2d(0.0f, 0.0f);
    }

    Actor* actor = getActor();
    const Vec2d pos = actor->get2DPos();
    const Vec2d d(signOf(m_smoothedTarget.x - pos.x), 0.0f);
    updateIsBlockingContact();
    m_stoppedAtEdge = m_trancheeKind == k_trancheeDrop && !checkProximity();

    const f32 facing = isFacingLeft() ? -1.0f : 1.0f;
    m_movingNow = false;
    if (d.x == facing || d.x == 0.0f || m_autoReach)
    {
        updateMove(dt);
        m_movingNow = true;
    }
    else if (m_padAction == k_padClimbable)
        updateMove(dt);
    if (getCurrentStateId() != STATE_MOVE)
        return;

    f32 k = m_moveMode == 1 ? currentSlowSpeed() : currentWalkSpeed();
    if (m_uTurnAtTarget)
        k = 1.5f;
    else if (m_uTurnNeeded || m_blockingContact || m_stoppedAtEdge || !m_movingNow)
        k = 0.0f;
    if (m_moveMode != 0 && m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(d.x * k, m_physComponent->getSpeed().y));

    const bool hasTarget = m_walkTarget != Vec2d(0.0f, 0.0f);
    if (hasTarget || m_padAction == k_padClimb || m_padAction == k_padClimbable)
    {
        if (targetReached())
        {
            if (d.x != 0.0f)
                m_lastWalkSide = d.x > 0.0f ? 1 : 2;
            changeStateWithExit(STATE_IDLE);
            return;
        }
        if (m_moveMode != 0)
        {
            if (d.x != 0.0f)
                m_lastWalkSide = d.x > 0.0f ? 1 : 2;
            if (!m_autoReach && (GameManagerServices::padConnected() || playsWithAnotherDevice()) &&
                m_padDirection != 0)
            {
                isUTurnNeeded();
                if (!m_uTurnNeeded)
                    actor->setIsFlipped(m_padDirection == 2);
            }
        }
        // The blocking-contact flag stays clear during an automatic walk:
        // here a wall ahead that is not clear counts.
        const bool wallAhead =
            (m_wallKind == 1 || m_wallKind == 3) == isFacingLeft() && m_wallKind != 0 && !m_wallClear;
        if (m_autoReach && (m_blockingContact || wallAhead || m_stoppedAtEdge) && m_wallActor != m_lastBumpedActor)
            handleAutoReachBump(dt);
    }
    else
    {
        if (std::fabs(m_padStick.x) < 0.01f)
            ++m_stillFrames;
        ++m_brakeFrames;
        if (m_stoppedAtEdge || m_physSpeedMemory.x == 0.0f || m_blockingContact)
            m_physSpeedMemory.x = 0.0f;
        else
            m_physSpeedMemory.x -= m_physSpeedMemory.x * m_slideValue * dt;
        if (m_physComponent != nullptr)
            m_physComponent->setSpeed(Vec2d(m_physSpeedMemory.x, m_physComponent->getSpeed().y));
        if ((m_stillFrames > 3 || m_physSpeedMemory.x == 0.0f) &&
            (std::fabs(m_physSpeedMemory.x) < 1.5f || m_stoppedAtEdge))
        {
            changeStateWithExit(STATE_IDLE);
            return;
        }
    }
    setCollisionShape(m_stealth && m_moveMode != 2);
}

void LKF_Tavish::handleAutoReachBump(f32 dt)
{
    Actor* wall = m_wallActor.getActor();
    bool foreign = wall == nullptr || m_wallActor != m_interactionActor;
    if (LKF_InteractiveGenComponent* interactive = interactiveOf(m_interactionActor))
    {
        if (interactive->getItemType() == k_itemTypeLadder)
            foreign = false;
        const u32 kind = interactive->getInteractKind();
        if (kind == DRCInteract_Grab)
        {
            changeStateWithExit(STATE_GRAB);
            return;
        }
        if (kind == DRCInteract_Dog && !m_wallClear)
        {
            m_walkTarget = Vec2d(0.0f, 0.0f);
            m_autoReach = false;
            resetTarget();
            enterGive();
            return;
        }
        if (kind == DRCInteract_GrabAlt && interactive->getKindOptionPlayer())
        {
            changeStateWithExit(STATE_GRAB);
            return;
        }
    }
    m_autoReachTimer = std::max(0.0f, m_autoReachTimer - dt);
    if (foreign || m_autoReachTimer == 0.0f)
    {
        m_autoReach = false;
        m_walkTarget = Vec2d(0.0f, 0.0f);
        resetTarget();
        changeStateWithExit(STATE_REFUSED);
    }
}

void LKF_Tavish::updateMove(f32 dt)
{
    if (m_padStick.x != 0.0f)
        m_stillFrames = 0;
    else
        ++m_stillFrames;
    if (m_uTurnNeeded || m_moveSuspend)
        return;
    const StringID current = getCurrentAnim().id;
    if (m_uTurnAtTarget)
    {
        if (checkBackWalls())
        {
            m_walkTarget = Vec2d(0.0f, 0.0f);
            m_uTurnAtTarget = false;
            changeStateWithExit(STATE_IDLE);
        }
        else if (current != k_animWalkStepBack)
            playAnim(k_animWalkStepBack);
        return;
    }
    if (!m_stoppedAtEdge || m_digGround)
    {
        if (m_blockingContact)
            updateMoveBlocked(current);
        else
            updateMoveFree(dt);
        return;
    }
    if (current == k_animCannotJumpIdle)
        return;
    if (current != k_animCannotJump)
    {
        playAnim(k_animCannotJump);
        m_moveMode = 3;
        changeStateWithExit(STATE_IDLE);
    }
    else if (getCurrentAnim().finished)
        playAnim(k_animCannotJumpIdle);
}

bool LKF_Tavish::climbableWallAhead() const
{
    Actor* wall = m_wallActor.getActor();
    LKF_InteractiveGenComponent* interactive = interactiveOf(m_wallActor);
    if (wall == nullptr || interactive == nullptr || !interactive->isClimbable())
        return false;
    const f32 dx = wall->get2DPos().x - m_actor->get2DPos().x;
    return isFacingLeft() ? dx <= 0.0f : dx >= 0.0f;
}

void LKF_Tavish::updateMoveBlocked(const StringID& current)
{
    if (!isBlockedAnim(current))
    {
        StringID anim = k_animBlocked;
        LKF_InteractiveGenComponent* wall = interactiveOf(m_wallActor);
        if (wall != nullptr && wall->isClimbable())
            anim = m_stealth ? k_animCanClimbStealth : k_animCanClimb;
        else if (m_stealth)
            anim = m_trancheeKind == k_trancheeStep ? k_animCanClimbStealth : k_animBlockedStealth;
        else if (m_optFlagMode)
            anim = k_animIdleFlag;
        else if (m_optSad)
            anim = k_animIdleSad;
        else if (m_digGround)
            anim = k_animDigIdle;
        playAnimRestart(anim);
        m_moveMode = 3;
    }
    else if ((m_stealth || current == k_animCanClimb) && getCurrentAnim().finished)
    {
        if (current == k_animCanClimb)
            playAnim(k_animCanClimbIdle);
        else if (current == k_animCanClimbStealth)
            playAnim(k_animCanClimbStealthIdle);
    }

    if (climbableWallAhead())
    {
        m_padAction = k_padClimbable;
        const bool stepWall = m_wallKind == k_wallStepRight || m_wallKind == k_wallStepLeft;
        if ((m_wantedDirection == TavishDirection::Up || m_padUpRequest) && !m_heavyItem.isValid() && stepWall &&
            !m_wallClear)
        {
            clearFeedbacks(true);
            m_padAction = m_padUpRequest ? k_padClimb : 0;
            m_padUpRequest = false;
            changeStateWithExit(STATE_CLIMB);
        }
    }
    else if (m_padAction == k_padClimbable)
        m_padAction = 0;
}

void LKF_Tavish::updateMoveFree(f32 dt)
{
    if (m_padAction == k_padClimbable)
        m_padAction = 0;
    const Vec2d toTarget = m_smoothedTarget - m_actor->get2DPos();
    const f32 u = toTarget.sqrnorm();
    const bool walk =
        (u > 0.1f && u < 2.25f) || m_digGround || m_optWalkOnly || m_optNoRun || m_heavyItem.isValid() || m_stealth;
    bool startWalk = false;
    if (walk)
    {
        if (m_moveMode == 0 || m_moveMode == 3)
            startWalk = true;
        else if (m_moveMode == 2)
        {
            if (m_runStopTimer < 0.0f && m_stillFrames <= 2 && m_stateMachine.m_previousStateId == STATE_UTURN)
                m_runStopTimer = k_runStopDelay;
            else if (m_runStopTimer > 0.0f)
                m_runStopTimer -= dt;
            else
            {
                m_runStopTimer = -1.0f;
                startWalk = true;
            }
        }
        if (startWalk)
        {
            playAnimRestart(chooseWalkAnim(true));
            m_moveMode = 1;
            sendGenericToSelf("WALK");
        }
        return;
    }
    if (u > 4.0f)
    {
        if (m_moveMode != 2)
        {
            playAnimRestart(m_optFlagMode ? k_animRunFlag : k_animRun);
            m_moveMode = 2;
            sendGenericToSelf("RUN");
        }
        return;
    }
    if (m_moveMode == 0 || m_moveMode == 3)
    {
        playAnimRestart(chooseWalkAnim(false));
        m_moveMode = 1;
        sendGenericToSelf("WALK");
    }
}

// ---- U-turn

void LKF_Tavish::updateStateUTurn(bool entered)
{
    if (entered)
    {
        m_actionLock = true;
        m_uTurnNeeded = false;
        const bool heavy = m_heavyItem.isValid();
        if ((m_stealth || heavy) && m_moveMode == 3)
            m_moveMode = 1;
        const bool stealth = m_stealth && !isDragging();
        playAnimRestart(uTurnAnim(m_moveMode, m_optFlagMode, heavy, stealth, m_digGround, m_optSad, m_optTired));
        m_physSpeedMemory = Vec2d(0.0f, 0.0f);
    }
    if (m_physComponent == nullptr)
        return;
    const f32 s = m_moveMode == 2 ? currentWalkSpeed() : (m_moveMode == 1 ? currentSlowSpeed() : 0.0f);
    const f32 facing = isFacingLeft() ? -1.0f : 1.0f;
    if (m_stopMarker)
    {
        stopPhysics();
        m_stopMarker = false;
    }
    else if (m_goMarker)
        m_physComponent->setSpeed(Vec2d(-0.5f * s * facing, m_physComponent->getSpeed().y));
    else if (m_physComponent->getSpeed().x != 0.0f)
        m_physComponent->setSpeed(Vec2d(0.5f * s * facing, m_physComponent->getSpeed().y));
}

// ---- punch

void LKF_Tavish::updateStateHit(bool entered)
{
    const bool fromMove = m_stateMachine.m_previousStateId == STATE_MOVE;
    if (entered)
    {
        Actor* wall = m_wallActor.getActor();
        if (wall != nullptr &&
            (wall->GetComponent<LKF_Breakable>() != nullptr || wall->GetComponent<LKF_BarbedWire>() != nullptr))
            m_blockingContact = false;
        if (!m_blockingContact || m_wallSurfaceFlag != 0)
        {
            if (m_stealth)
                playAnimRestart(k_animPunchStealth);
            else if (fromMove && m_padStick.norm() > 0.1f)
                playAnimRestart(k_animPunchSlide);
            else
            {
                Seeder& seeder = Seeder::getSharedSeeder();
                StringID punch = k_animPunches[seeder.getU32() % 3];
                while (punch == m_lastPunchAnim)
                    punch = k_animPunches[seeder.getU32() % 3];
                m_lastPunchAnim = punch;
                playAnimRestart(punch);
                stopPhysics();
            }
        }
        else
            playAnimRestart(k_animCannotHit);
        m_carriedInHand = false;
        m_sideSwipe = false;
        m_hitMarker = false;
        m_actionLock = true;
        m_punchQueued = false;
        m_punchHitActors.clear();
        if (!GameManagerServices::padConnected())
        {
            if (m_wantedDirection == TavishDirection::Left || m_padAction == 5)
                m_actor->setIsFlipped(true);
            else if (m_wantedDirection == TavishDirection::Right || m_padAction == 6)
                m_actor->setIsFlipped(false);
        }
    }
    checkHit();
    if (!fromMove || std::fabs(m_padStick.x) <= 0.5f || m_physComponent == nullptr)
        return;
    probeWalls(0.3f);
    if (m_stopMarker || (m_wallKind != 0 && !m_wallClear) || m_trancheeKind != 0)
        stopPhysics();
    else
    {
        const f32 speed = m_moveMode == 1 ? currentSlowSpeed() : currentWalkSpeed();
        const f32 facing = isFacingLeft() ? -1.0f : 1.0f;
        m_physComponent->setSpeed(Vec2d(speed * facing * k_punchSlideFactor, m_physComponent->getSpeed().y));
    }
}

bool LKF_Tavish::checkHit()
{
    pointHitDetectorAtBone();
    if (!m_hitMarker)
        return false;
    if (m_hitDetector == nullptr)
        return true;
    Actor* self = getActor();
    const Vec2d pos = self->get2DPos();
    const f32 facing = isFacingLeft() ? -1.0f : 1.0f;
    // Copied first: a hit may make an actor leave the detector.
    const ActorList inside = m_hitDetector->getActorsInside();
    for (const ActorRef& ref : inside)
    {
        Actor* target = ref.getActor();
        if (target == nullptr ||
            std::find(m_punchHitActors.begin(), m_punchHitActors.end(), ref) != m_punchHitActors.end())
            continue;
        const Vec2d delta = target->get2DPos() - pos;
        if (delta.x * facing < 0.0f || std::fabs(delta.y) > 2.0f)
            continue;
        // Neither the items the character holds nor the one it threw; nothing
        // while it is hidden, however it was hidden.
        if (ref == m_carriedItem || ref == m_heavyItem || ref == m_thrownItem || getHidden() || m_noHit)
            continue;
        Vec2d direction = delta;
        direction.normalize();
        sendStrikeHit(*self, *target, direction, pos);
        m_punchHitActors.push_back(ref);
    }
    return true;
}

void LKF_Tavish::sendStrikeHit(Actor& self, Actor& target, const Vec2d& direction, const Vec2d& origin)
{
    LKF_EventHit hit;
    hit.setHitType(HitType::playerStrike);
    hit.setAvoidable(true);
    hit.setSameDepthOnly(true);
    hit.setSender(self.getRef());
    hit.setActivator(self.getRef());
    hit.setDirection(direction);
    hit.setOrigin(origin);
    target.onEvent(&hit);
}

// ---- death, lock

void LKF_Tavish::enterDead()
{
    m_deathDelay = k_deathDelay;
    if (m_physComponent != nullptr)
    {
        AIUtils::SRayCastContactInfo hit;
        if (AIUtils::RayCast_GetClosestCollision(m_actor->get2DPos(), Vec2d(0.0f, -0.5f), m_actor->getDepth(), hit,
                                                 AIUtils::NoEdge, 0, k_maskGround))
        {
            m_physComponent->setDisabled(true);
            m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_CollisionEnabled, false);
            m_actor->setAngle(std::atan2(-hit.m_normal.x, hit.m_normal.y));
        }
        else
        {
            m_physComponent->setDisabled(false);
            m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_CollisionEnabled, true);
            m_physComponent->recomputeOnChangingPolyline(0.1f);
            stopPhysics();
        }
    }
    const u32 kind = m_deathKind >= 1 && m_deathKind <= 9 ? m_deathKind : 1;
    const DeathEntry& entry = k_deaths[kind - 1];
    if (entry.rumble != 0)
        if (LKF_GameManager* manager = LKF_GameManager::getInstance())
            manager->padRumble(entry.rumble);
    if (kind == 8)
        m_deathDelay = 0.0f;
    playAnimRestart(m_optFlagMode ? k_animDeathFlag : entry.anim);
    if (m_soundComponent != nullptr)
        m_soundComponent->playSound(StringID(k_deathSound));
    if (Actor* item = m_carriedItem.getActor())
        if (StickToPolylinePhysComponent* physics = item->GetComponent<StickToPolylinePhysComponent>())
            physics->setDisabled(false);
    sendGenericToSelf("DEAD");
    m_deathKind = 1;
}

void LKF_Tavish::enterLocked()
{
    m_walkTarget = Vec2d(0.0f, 0.0f);
    stopPhysics();
    chooseAnimIdle();
    m_moveMode = 0;
    m_touchHeld = false;
    resetTarget();
}

// ---- climbing onto obstacles and trenches

void LKF_Tavish::updateStateClimb(bool start)
{
    Actor* obstacle = nullptr;
    if (start)
    {
        m_lastBumpedActor = ActorRef();
        m_rootOrigin = m_actor->get2DPos();
        if (m_physComponent != nullptr)
            m_physComponent->setDisabled(true);
        m_walkTarget = Vec2d(0.0f, 0.0f);
        m_autoReach = false;
        m_interactionActor = m_wallActor;
        m_actionLock = true;
        obstacle = m_interactionActor.getActor();
        if (obstacle != nullptr)
        {
            m_actor->setIsFlipped(obstacle->get2DPos().x < m_actor->get2DPos().x);
            setInteractiveStatus(m_interactionActor, 1);
            m_rootOffset = m_rootOrigin - obstacle->get2DPos();
        }
        if (!m_onClimbable ||
            ((m_wantedDirection == TavishDirection::Up || m_padAction == k_padClimb) && m_climbableActor.isValid()))
        {
            m_stateAnim = k_animClimbUp;
            m_onClimbable = true;
        }
        else
        {
            m_stateAnim = k_animClimbDown;
            m_onClimbable = false;
        }
        playAnimRestart(m_stateAnim);
        m_digDirection = 0;
        m_wantedDirection = TavishDirection::None;
        m_padAction = 0;
        m_rootScale = m_wallDistance / k_rootMotionHeight;
        return;
    }
    obstacle = m_interactionActor.getActor();
    const CurrentAnim anim = getCurrentAnim();
    Vec2d motion;
    if (anim.id == m_stateAnim && obstacle != nullptr && getAccumulatedRootMotion(motion))
        m_actor->set2DPos(obstacle->get2DPos() + m_rootOffset + motion * m_rootScale);
    if (!(anim.id == m_stateAnim && anim.finished) && !(!m_actionLock && std::fabs(m_padStick.x) > 0.1f))
        return;
    if (m_physComponent != nullptr)
    {
        m_physComponent->setDisabled(false);
        m_physComponent->recomputeOnChangingPolyline(0.1f);
    }
    stopPhysics();
    m_rootOffset = Vec2d(0.0f, 0.0f);
    setInteractiveStatus(m_interactionActor, 0);
    m_moveMode = 3;
    const bool onClimbable = m_onClimbable;
    checkGround(true, 0.0f);
    m_onClimbable = m_onClimbable || onClimbable;
    m_wallKind = 0;
    m_wallClear = false;
    m_padStick = Vec2d(0.0f, 0.0f);
    changeStateWithExit(STATE_IDLE);
}

void LKF_Tavish::updateStateTranchee(bool entered)
{
    if (entered)
    {
        m_rootOrigin = m_actor->get2DPos();
        if (m_physComponent != nullptr)
            m_physComponent->setDisabled(true);
        m_stateAnim = m_trancheeKind == k_trancheeStep ? k_animCoverExit : k_animCoverEnter;
        playAnimRestart(m_stateAnim);
        m_walkTarget = Vec2d(0.0f, 0.0f);
        m_wantedTarget = ActorRef();
        m_wantedDirection = TavishDirection::None;
        m_rootScale = m_stepHeight / k_rootMotionHeight;
        m_actionLock = true;
        return;
    }
    const CurrentAnim anim = getCurrentAnim();
    if (anim.id != m_stateAnim)
        return;
    Vec2d motion;
    if (getAccumulatedRootMotion(motion))
        m_actor->set2DPos(m_rootOrigin + motion * m_rootScale);
    if (m_actionLock || !(anim.finished || std::fabs(m_padStick.x) > 0.1f))
        return;
    if (m_physComponent != nullptr)
    {
        m_physComponent->setDisabled(false);
        m_physComponent->recomputeOnChangingPolyline(0.1f);
    }
    stopPhysics();
    m_stateAnim = StringID();
    m_moveMode = 0;
    m_padStick = Vec2d(0.0f, 0.0f);
    changeStateWithExit(STATE_IDLE);
}

// ---- scripted runs and the dig fall

void LKF_Tavish::updateScriptedWalk(bool entered)
{
    const Vec2d pos = m_actor->get2DPos();
    if (entered)
    {
        playAnimRestart(k_animRunStrike);
        m_actor->setIsFlipped(false);
        stopPhysics();
    }
    if (entered || m_walkTarget == Vec2d(0.0f, 0.0f))
        m_walkTarget = pos;
    const f32 dx = m_walkTarget.x - pos.x;
    const f32 s = std::fabs(dx) <= 0.00001f ? 0.0f : signOf(dx);
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(currentWalkSpeed() * s, 0.0f));
    if (targetReached())
        stopPhysics();
}

void LKF_Tavish::updateStrikeRun(bool entered, f32 dt)
{
    if (entered)
    {
        playAnimRestart(m_optFlagMode ? k_animRunFlag : k_animRunStrike);
        m_actor->setIsFlipped(false);
        stopPhysics();
        m_walkTarget = m_actor->get2DPos();
        m_runBlend = 0.0f;
    }
    if (m_screenEdge)
        return;
    const CurrentAnim anim = getCurrentAnim();
    if (anim.id == k_animPunchStrike)
    {
        checkHit();
        if (anim.finished)
            playAnim(k_animRunStrike);
    }
    else if (m_sideSwipe && m_animComponent->isNodeValid(k_animPunchStrike))
    {
        playAnimRestart(k_animPunchStrike);
        m_sideSwipe = false;
        m_actionLock = true;
        m_punchHitActors.clear();
    }
    else if (m_touchHeld)
    {
        if (m_walkTarget.x > m_actor->get2DPos().x)
        {
            playAnim(k_animRunStrikeFlag);
            m_runBlend += 2.0f * dt;
        }
        else
        {
            playAnim(k_animRunBackFlag);
            m_runBlend -= 2.0f * dt;
        }
    }
    else
    {
        playAnim(k_animRunFlag);
        m_runBlend = 0.5f;
    }
    m_runBlend = std::clamp(m_runBlend, 0.0f, 1.0f);
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const f32 low = tpl != nullptr ? tpl->m_exoticSpeed1 : 0.0f;
    const f32 high = tpl != nullptr ? tpl->m_exoticSpeed2 : 0.0f;
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(Vec2d(low + (high - low) * m_runBlend, 0.0f));
    m_touchHeld = false;
}

void LKF_Tavish::updateDigFall()
{
    if (getCurrentAnim().id != k_animDigFall)
        playAnimRestart(k_animDigFall);
    const bool grounded = m_physComponent != nullptr && m_physComponent->isSticked();
    if (m_stateMachine.m_timeInState > k_digFallTime || grounded)
    {
        m_digMove = false;
        changeStateWithExit(STATE_IDLE);
    }
}
} // namespace ZOR
