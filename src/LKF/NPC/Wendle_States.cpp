// The guard's frame: its update order, the transitions of its states and
// their entry and per-frame work, the frights and knock-outs included.

#include "LKF/NPC/Wendle.h"

#include <cmath>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/random/Seeder.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/AnimatedWithSubstitionTemplatesComponent.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/StateMachine/BasicState.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
using namespace WendleState;

// The distance audio parameter: owner key and parameter id.
constexpr u32 WendleRtpcOwner = 0xEB281838u;
constexpr u32 WendleRtpcId = 0xDA6CAEC8u;
constexpr f32 WendleNoPlayerDistance = 10.0f;

void wendleStateBroadcast(Event& event)
{
    if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->broadcastEvent(&event);
}
} // namespace

bool Wendle::isSpotted() const
{
    return isSeen() && (m_playerClose || (m_playerNearInFront && !m_offScreen));
}

bool Wendle::isStateFinal() const
{
    const u32 current = state();
    return current == STATE_STUN || current == STATE_HITDOWN || current == STATE_HITBACK || current == STATE_DEAD;
}

bool Wendle::isAnimFinished() const
{
    return m_animComponent != nullptr && m_animComponent->IAnimisAnimFinished();
}

void Wendle::saveFacing()
{
    if (!m_facingSaved)
        m_savedFacing = m_facingLeft;
    m_facingSaved = true;
}

void Wendle::faceTarget()
{
    const Actor* target = m_target.getActor();
    if (target != nullptr && m_actor != nullptr)
        m_facingLeft = target->get2DPos().x < m_actor->get2DPos().x;
}

void Wendle::facePlayer()
{
    OrientationToPlayer();
}

void Wendle::deliverHitToPlayer(i32 kind, bool firstFlag, const Vec2d& direction)
{
    LKF_Tavish* player = getTavishComponent();
    if (player == nullptr || m_actor == nullptr)
        return;
    LKF_EventHit hit;
    hit.setSender(ObjectRef(m_actor->getRef()));
    hit.setActivator(ObjectRef(m_actor->getRef()));
    hit.setHitType(static_cast<HitType>(kind));
    hit.setAvoidable(firstFlag);
    hit.setSameDepthOnly(true);
    hit.setDirection(direction);
    player->onEvent(&hit);
}

void Wendle::setSubstitutionIndex(u32 index)
{
    if (m_actor == nullptr)
        return;
    if (auto* subst = m_actor->GetComponent<AnimatedWithSubstitionTemplatesComponent>())
        subst->setSubstIndex(index);
}

// ---------------------------------------------------------------- update

void Wendle::updateAppearance(f32 dt)
{
    if (m_rampTarget == 0.0f)
    {
        m_rampValue = std::max(0.0f, m_rampValue - dt);
        if (m_animComponent != nullptr)
            m_animComponent->setAnim(StringID(m_rampValue > 0.0f ? WendleAnim::WALK : WendleAnim::STAND));
        if (m_rampValue <= 0.0f)
            usableStatus(LKF_InteractiveGenComponent::Status_Taken);
        setNullSpeed();
    }
    else
        m_rampValue = std::min(1.0f, m_rampValue + dt);
    if (m_animComponent != nullptr)
        m_animComponent->setAlpha(m_rampValue);
    if (m_rampValue != 1.0f)
        return;
    const Wendle_Template* tpl = getWendleTemplate();
    if (m_playerSeen && m_seenTime >= m_spotDelay && m_playerClose && !m_attackStarted)
    {
        m_attackStarted = true;
        if (m_animComponent != nullptr)
            m_animComponent->setAnim(StringID(WendleAnim::ATTACK));
    }
    else if (!m_attackStarted)
    {
        usableStatus(LKF_InteractiveGenComponent::Status_Free);
        if (m_animComponent != nullptr)
            m_animComponent->setAnim(StringID(WendleAnim::RUN));
        setSpeed((tpl != nullptr ? tpl->getRunSpeed() : 3.0f) * facingSign());
        updatePlayerInteraction(dt);
    }
}

void Wendle::Update(f32 dt)
{
    Npc::Update(dt);
    m_previousFacing = m_facingLeft;
    m_offScreen = computeOffScreen();
    if (!m_updateEnabled)
        return;
    if (m_torchBindPending)
        BindTorch();
    else if (m_torchActor.isValid())
        UpdateTorch();
    if (m_scriptedAppearance)
    {
        updateAppearance(dt);
        // The player cache lives one update at most, this one included.
        m_tavishCache = nullptr;
        return;
    }
    StateMachine_UpdateTransition(dt);
    StateMachine_UpdateStates(dt);
    m_stateMachine.update(dt);
    if (!isStateFinal())
        updatePlayerInteraction(dt);
    updateHalfTurn(StringID(WendleAnim::STAND));
    m_pushDog = false;
    if (GameManager::s_instance != nullptr && m_actor != nullptr)
    {
        const Actor* player = mainPlayerActor();
        GameManager::s_RTPC rtpc;
        rtpc.ownerKey = WendleRtpcOwner;
        rtpc.rtpcId = StringID(WendleRtpcId);
        rtpc.value = player != nullptr ? (player->get2DPos() - m_actor->get2DPos()).norm() : WendleNoPlayerDistance;
        GameManager::s_instance->AddRTPC(rtpc);
    }
    if (m_facingLeft != m_previousFacing && m_actor != nullptr)
        m_actor->setIsFlipped(m_facingLeft);
    m_tavishCache = nullptr;
}

// ---------------------------------------------------------------- transitions

void Wendle::StateMachine_UpdateTransition(f32 dt)
{
    const Wendle_Template* tpl = getWendleTemplate();
    if (tpl == nullptr || m_actor == nullptr)
        return;
    const Vec2d self = m_actor->get2DPos();
    const bool seen = isSeen();
    const bool close = m_playerClose;
    const bool front = m_playerNearInFront && !m_offScreen;
    const bool spotted = isSpotted();
    const f32 time = timeInState();
    const bool hasPoint = !m_network.empty() && m_currentPoint < m_network.size();
    const bool pointRuns = hasPoint && (m_network[m_currentPoint].m_flags & Point_Run) != 0;
    switch (state())
    {
    case STATE_STAND:
        if (spotted && !m_playerDead && m_seenTime > tpl->m_standingSpotDelay)
            ChangeStateToHalt();
        else if (m_roamingActive && m_readyToLeave)
            changeState(pointRuns ? STATE_RUN : STATE_WALK);
        break;
    case STATE_WALK:
        if (spotted)
            ChangeStateToHalt();
        else if (!m_network.empty())
        {
            if (pointRuns && !isInStateOrWithin(STATE_RUN))
                changeState(STATE_RUN);
            updateRoamingNetwork();
        }
        else
        {
            const RoamingLimit& limit = limitInFront();
            if (std::fabs(self.x - limit.m_pos.x) < 0.1f)
            {
                const bool beyondHome = m_facingLeft ? self.x < m_homePosition.x : self.x > m_homePosition.x;
                if (beyondHome)
                    changeState(STATE_STAND);
            }
        }
        break;
    case STATE_RUN:
        if (spotted)
            ChangeStateToHalt();
        else if (!m_network.empty())
        {
            if (!pointRuns && !isInStateOrWithin(STATE_WALK))
                changeState(STATE_WALK);
            updateRoamingNetwork();
        }
        break;
    case STATE_HALT:
        if (seen && close && time > 0.3f)
            changeState(STATE_CLOSEATTACK);
        else if (seen && front && time > tpl->m_haltToShootDelay)
            changeState(STATE_SHOOT);
        else if (!m_playerSeen && time > 0.3f)
            changeState(STATE_CHECK_SUSPICIOUS_PLAYER);
        else if (isAnimFinished())
            changeState(STATE_STAND);
        break;
    case STATE_HALT_STOP:
        if (isAnimFinished() || time > 3.0f)
            changeState(STATE_STAND);
        break;
    case STATE_SHOOT:
    {
        LKF_Tavish* player = getTavishComponent();
        if (time > 0.1f && !m_playerDead && !m_offScreen && player != nullptr)
        {
            const Actor* playerActor = player->GetActor();
            const f32 gap = playerActor != nullptr ? std::fabs(playerActor->getDepth() - m_actor->getDepth()) : 1.0f;
            if (gap < 0.4f && !player->getHidden())
                deliverHitToPlayer(static_cast<i32>(HitType::impact), true, Vec2d(0.0f, 0.0f));
            else
                changeState(STATE_ANNOY);
        }
        else if (isAnimFinished() || m_offScreen)
            changeState(STATE_STAND);
        break;
    }
    case STATE_CLOSEATTACK:
        if (isAnimFinished())
        {
            if (Actor* player = mainPlayerActor())
            {
                LKF_EventHit hit;
                hit.setSender(ObjectRef(m_actor->getRef()));
                hit.setActivator(ObjectRef(m_actor->getRef()));
                hit.setHitType(static_cast<HitType>(256));
                hit.setAvoidable(false);
                hit.setSameDepthOnly(true);
                player->onEvent(&hit);
            }
            changeState(STATE_STAND);
        }
        break;
    case STATE_ATTACK:
        if (isAnimFinished())
            changeState(STATE_STAND);
        break;
    case STATE_BLOCKATTACK:
        if (isAnimFinished())
            changeState(STATE_CLOSEATTACK);
        break;
    case STATE_HEAR_SOUND:
        if (isAnimFinished())
        {
            if (seen && close)
                ChangeStateCloseAttack();
            else
                changeState(STATE_WALK_SUSPICIOUS);
        }
        break;
    case STATE_STAND_SUSPICIOUS:
        if (seen && close)
        {
            m_hitInvestigation = false;
            ChangeStateCloseAttack();
        }
        else if (seen && front)
        {
            m_hitInvestigation = false;
            ChangeStateToHalt();
        }
        else if (isAnimFinished())
            changeState(STATE_WALK_SUSPICIOUS);
        break;
    case STATE_WALK_SUSPICIOUS:
        if (seen && (front || close))
        {
            m_hitInvestigation = false;
            if (front)
                ChangeStateToHalt();
            else
                ChangeStateCloseAttack();
            break;
        }
        if (const Actor* target = m_target.getActor(); target != nullptr && !m_hitInvestigation)
            m_targetPos = target->getPos();
        if (std::fabs(m_targetPos.x - self.x) < m_approachDistance)
        {
            changeState(m_hitInvestigation ? STATE_CHECK_SUSPICIOUS_PLAYER : STATE_LOOK_AROUND);
            m_hitInvestigation = false;
        }
        else if (blockedCheck(dt, 0.15f))
            changeState(CheckHaveGround() ? STATE_WALK_END_SUSPICIOUS : STATE_LOOK_AROUND);
        break;
    case STATE_CHECK_SUSPICIOUS_PLAYER:
        if (isAnimFinished())
            changeState(STATE_RETURN_SUSPICIOUS);
        else if (seen && close)
        {
            setDialog(Dialog_Alert, 0.6f);
            changeState(STATE_CLOSEATTACK);
        }
        else if (seen && front)
        {
            setDialog(Dialog_Alert, 0.6f);
            if (const Actor* player = mainPlayerActor())
                m_facingLeft = player->get2DPos().x < self.x;
            changeState(STATE_SHOOT);
        }
        break;
    case STATE_WALK_END_SUSPICIOUS:
        if (isAnimFinished() && time > 0.5f)
            changeState(STATE_RETURN_SUSPICIOUS);
        break;
    case STATE_RETURN_SUSPICIOUS:
        if (spotted)
            ChangeStateToHalt();
        else if (std::fabs(self.x - m_homePosition.x) < 0.2f)
            changeState(STATE_STAND);
        break;
    case STATE_LOOK_AROUND:
        if (isAnimFinished())
        {
            if (time > m_searchLookAroundTime)
            {
                setDialog(Dialog_Question, 1.5f);
                changeState(STATE_RETURN_SUSPICIOUS);
            }
            else if (m_animComponent != nullptr)
                m_animComponent->resetCurTime(false);
        }
        else if (mainPlayerActor() != nullptr && spotted)
            ChangeStateToHalt();
        break;
    case STATE_ANNOY:
        if (time > tpl->m_annoyDuration)
        {
            changeState(m_returnHomeAfterAnnoy ? STATE_RETURN_SUSPICIOUS : STATE_STAND);
            playSlot(1);
        }
        else if (seen && front && time > 0.5f)
            changeState(STATE_ANNOY_SHOOT);
        break;
    case STATE_ANNOY_SHOOT:
        if (time > 0.5f && !m_playerDead)
            deliverHitToPlayer(static_cast<i32>(HitType::impact), true, Vec2d(0.0f, 0.0f));
        else if (isAnimFinished())
            changeState(STATE_STAND);
        break;
    case STATE_HITLIGHT:
        if (isAnimFinished())
        {
            if (const Actor* target = m_target.getActor())
            {
                m_targetPos = target->getPos();
                changeState(STATE_STAND_SUSPICIOUS);
            }
            else
            {
                m_hitInvestigation = false;
                changeState(STATE_STAND);
            }
        }
        break;
    default:
        updateFrightTransitions(dt);
        break;
    }
    if (const Actor* partner = m_playPartner.getActor())
        m_facingLeft = partner->get2DPos().x < self.x;
    m_playPartner = ActorRef();
}

bool Wendle::blockedCheck(f32 dt, f32 period)
{
    if (m_actor == nullptr)
        return false;
    const Vec3d pos = m_actor->getPos();
    m_blockedDistance += std::fabs(pos.x - m_lastPos.x);
    m_lastPos = pos;
    bool blocked = false;
    if (m_blockedTimer > period)
    {
        blocked = m_blockedDistance < 0.1f;
        m_blockedDistance = 0.0f;
        m_blockedTimer = 0.0f;
    }
    m_blockedTimer += dt;
    return blocked;
}

void Wendle::updateFrightTransitions(f32 dt)
{
    const Wendle_Template* tpl = getWendleTemplate();
    switch (state())
    {
    case STATE_SCARED:
        if (m_scaredStep == 3)
            RunScared(dt);
        else if (m_scaredStep == 0)
        {
            if (isAnimFinished())
            {
                if (m_phantom != nullptr)
                    m_phantom->m_offset = Vec2d(0.5f, 0.0f);
                m_fearTimer = tpl->m_fearDuration;
                m_grenadeGone = false;
                playAnim(StringID(WendleAnim::SCAREDGRENADE_LOOP));
                m_scaredStep = 1;
            }
        }
        else if (m_scaredStep == 1)
        {
            const Actor* target = m_target.getActor();
            const LKF_Grenade* grenade = target != nullptr ? target->GetComponent<LKF_Grenade>() : nullptr;
            if ((target == nullptr || (grenade != nullptr && grenade->hasExploded())) && !m_grenadeGone)
            {
                m_fearTimer = tpl->m_scaredRecoveryTime;
                m_grenadeGone = true;
            }
            if (m_fearTimer < 0.0f)
            {
                playAnim(StringID(WendleAnim::SCAREDGRENADE_END));
                m_scaredStep = 2;
                if (m_phantom != nullptr)
                    m_phantom->m_offset = Vec2d(0.0f, 0.0f);
            }
            m_fearTimer -= dt;
        }
        else if (m_scaredStep == 2 && isAnimFinished())
        {
            changeState(STATE_ANNOY);
            sendDisableCollision(false);
            m_scaredStep = 0;
        }
        break;
    case STATE_AFRAID:
        m_fearTimer -= dt;
        if (m_fearTimer < 0.0f)
            changeState(STATE_ANNOY);
        else
            RunFear(dt);
        break;
    case STATE_SURPRISE:
        if (isAnimFinished())
            changeState(m_grenadeSeen ? STATE_SCARED : STATE_ANNOY);
        break;
    case STATE_HITDOWN:
    case STATE_HITBACK:
        if (LKF_Tavish* player = getTavishComponent())
        {
            LKF_EventStateChange change;
            if (m_actor != nullptr)
                change.setSender(ObjectRef(m_actor->getRef()));
            change.setState(STATE_HITBACK);
            player->onEvent(&change);
        }
        break;
    case STATE_DEAD:
        if (m_physComponent == nullptr && m_actor != nullptr)
            m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
        // The body lies along the movement's current ground direction, which
        // it keeps after the knock-out has taken it off its edge.
        if (m_physComponent != nullptr && m_actor != nullptr)
        {
            EventQueryPhysicsData query;
            m_physComponent->processQueryPhysics(&query);
            const Vec2d& ground = query.getStickedVec();
            m_actor->setAngle(std::atan2(ground.y, ground.x));
        }
        break;
    case STATE_PLAYWITHDOG:
        if (isSpotted())
        {
            ChangeStateToHalt();
            break;
        }
        if (!m_playRequested)
        {
            changeState(STATE_STAND);
            break;
        }
        if (m_animComponent != nullptr && m_animComponent->getCurSubAnimIndex(StringID(WendleAnim::PLAYDOG)) >= 0 &&
            isAnimFinished())
            playAnim(StringID(WendleAnim::PLAYDOGPUSH));
        if (m_pushDog && getTavishComponent() != nullptr && m_actor != nullptr)
        {
            const LKF_GameManager* manager = LKF_GameManager::getInstance();
            if (Actor* dog = manager != nullptr ? manager->getDog() : nullptr)
            {
                LKF_EventHit push;
                push.setSender(ObjectRef(m_actor->getRef()));
                push.setActivator(ObjectRef(m_actor->getRef()));
                push.setHitType(HitType::impact);
                push.setDirection(Vec2d(m_actor->isFlipped() ? -1.0f : 1.0f, 0.0f));
                push.setAvoidable(true);
                push.setSameDepthOnly(true);
                dog->onEvent(&push);
            }
        }
        m_playRequested = false;
        break;
    case STATE_DISTURBED:
        if (isAnimFinished())
        {
            m_done = true;
            changeState(STATE_STAND);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- state work

void Wendle::StateMachine_UpdateStates(f32 dt)
{
    if (m_animComponent == nullptr || m_stateMachine.m_currentState == nullptr)
        return;
    const u32 id = state();
    if (stateEntered())
        updateStateEntry(id);
    updateStateFrame(id, dt);
}

void Wendle::enterStand()
{
    m_readyToLeave = false;
    if (m_facingLeft == m_savedFacing)
    {
        m_facingSaved = false;
        m_halfTurnCountdown = Seeder::getSharedSeeder().getFloat(1.0f, 2.0f);
        const RoamingLimit& front = limitInFront();
        const WendleEnhancedRoamingLimit* enhanced = front.getWendleEnhancedRoamingLimit();
        if (m_roamingActive && enhanced != nullptr && enhanced->m_standAnim.isValid())
        {
            playAnim(enhanced->m_standAnim);
            setSubstitutionIndex(enhanced->m_substitutionIndex);
        }
        else
            playAnim(StringID(WendleAnim::STAND));
        m_halfTurnPending = false;
        return;
    }
    if (m_roamingActive)
    {
        if (const WendleEnhancedRoamingLimit* enhanced = limitInFront().getWendleEnhancedRoamingLimit())
        {
            setSubstitutionIndex(enhanced->m_substitutionIndex);
            if (enhanced->m_standAnim.isValid())
                playAnim(enhanced->m_standAnim);
        }
    }
    else
        startHalfTurn();
}

void Wendle::updateStand(f32 dt)
{
    setNullSpeed();
    if (m_roamingActive && !m_readyToLeave && !m_halfTurnPending && timeInState() > getIdleTimer())
    {
        if (!m_network.empty() && m_currentPoint < m_network.size() && m_network[m_currentPoint].m_point != nullptr &&
            m_actor != nullptr)
        {
            Vec2d to = m_network[m_currentPoint].m_point->get2DPos() - m_actor->get2DPos();
            const f32 length = to.norm();
            if (length > 0.0f)
                to = to * (1.0f / length);
            if (to.x * (m_actor->isFlipped() ? -1.0f : 1.0f) > 0.0f)
                m_readyToLeave = true;
            else
                startHalfTurn();
        }
        else
            startHalfTurn();
    }
    if (m_turningAround)
    {
        m_halfTurnCountdown -= dt;
        if (m_halfTurnCountdown < 0.0f)
        {
            m_halfTurnCountdown = getIdleTimer();
            startHalfTurn();
        }
    }
}

void Wendle::disablePhantoms()
{
    for (DetectorComponent* detector :
         {static_cast<DetectorComponent*>(m_phantomDetector), static_cast<DetectorComponent*>(m_hitPhantomDetector)})
        if (detector != nullptr)
        {
            detector->m_disabled = true;
            detector->m_actorsInside.clear();
        }
    if (m_phantom != nullptr)
    {
        EventDisableCollision off;
        off.setDisable(true);
        m_phantom->onEvent(&off);
    }
}

void Wendle::knockOut(u32 stateId)
{
    const bool wasKnockedOut = m_knockedOut;
    const bool hitState = stateId != STATE_DEAD;
    if (hitState)
        usableStatus(LKF_InteractiveGenComponent::Status_Taken);
    m_knockedOut = true;
    if (m_pointsCollision != nullptr)
    {
        if (m_physComponent != nullptr)
            m_physComponent->setDisabled(true);
        disablePhantoms();
        sendDisableCollision(true);
    }
    if (!wasKnockedOut)
    {
        if (!hitState)
        {
            if (Event* slot = m_events[4])
            {
                if (m_actor != nullptr)
                    slot->setSender(ObjectRef(m_actor->getRef()));
                wendleStateBroadcast(*slot);
            }
        }
        else
            playSlot(4);
        if (m_events[6] != nullptr)
            SendEventToChildren(Children_Death);
    }
    m_done = true;
    if (hitState)
        m_hitPoints = 0;
    if (m_phantom != nullptr)
    {
        EventDisableCollision off;
        off.setDisable(true);
        m_phantom->onEvent(&off);
    }
}

void Wendle::updateStateEntry(u32 id)
{
    const Wendle_Template* tpl = getWendleTemplate();
    switch (id)
    {
    case STATE_STAND:
        enterStand();
        break;
    case STATE_WALK:
    {
        const WendleEnhancedRoamingLimit* behind = limitBehind().getWendleEnhancedRoamingLimit();
        if (m_roamingActive && behind != nullptr && behind->m_walkAwayAnim.isValid())
            playAnim(behind->m_walkAwayAnim);
        else
            playAnim(StringID(Seeder::getSharedSeeder().getU32() % 3 == 1 ? WendleAnim::WALK : WendleAnim::WALK2));
        break;
    }
    case STATE_RUN:
        playAnim(StringID(WendleAnim::RUN));
        break;
    case STATE_HALT:
        facePlayer();
        playSlot(5);
        setDialog(Dialog_Alert, 0.5f);
        break;
    case STATE_HALT_STOP:
    {
        playSlot(8);
        const Actor* torch = m_torchActor.getActor();
        LKF_Tavish* player = getTavishComponent();
        if (torch != nullptr && m_torchLit && m_events[9] != nullptr && player != nullptr)
            player->onEvent(m_events[9]);
        if (m_halfTurnPending)
        {
            facePlayer();
            m_halfTurnPending = false;
        }
        LKF_EventGameOver over;
        if (m_actor != nullptr)
            over.setSender(ObjectRef(m_actor->getRef()));
        over.setDeathKind(LKF_EventGameOver::deathDetected);
        wendleStateBroadcast(over);
        break;
    }
    case STATE_SHOOT:
        playAnim(StringID(WendleAnim::SHOOT));
        break;
    case STATE_CLOSEATTACK:
        playAnim(StringID(WendleAnim::CLOSE_ATTACK));
        break;
    case STATE_ATTACK:
        playAnim(StringID(WendleAnim::ATTACK));
        break;
    case STATE_DETECT:
        playAnim(StringID(WendleAnim::DETECT));
        setDialog(Dialog_Alert, 0.6f);
        break;
    case STATE_HEAR_SOUND:
        saveFacing();
        if (const Actor* target = m_target.getActor(); target != nullptr && m_actor != nullptr)
        {
            m_targetPos = target->getPos();
            m_facingLeft = m_actor->get2DPos().x > m_targetPos.x;
        }
        setDialog(Dialog_Question, 1.0f);
        break;
    case STATE_STAND_SUSPICIOUS:
        setDialog(Dialog_Question, 0.6f);
        break;
    case STATE_WALK_SUSPICIOUS:
        m_blockedDistance = 0.0f;
        m_blockedTimer = 0.0f;
        if (m_actor != nullptr)
            m_lastPos = m_actor->getPos();
        playSlot(3);
        faceTarget();
        break;
    case STATE_CHECK_SUSPICIOUS_PLAYER:
        m_checkDialogSaid = false;
        break;
    case STATE_WALK_END_SUSPICIOUS:
        setDialog(Dialog_Question, 2.0f);
        break;
    case STATE_ANNOY:
        m_returnHomeAfterAnnoy = true;
        if (m_target.getActor() != nullptr && mainPlayerActor() != nullptr)
            facePlayer();
        playAnim(StringID(WendleAnim::ANNOY));
        playSlot(8);
        m_annoyDialogSaid = false;
        break;
    case STATE_ANNOY_SHOOT:
        facePlayer();
        playAnim(StringID(WendleAnim::FIRE));
        break;
    case STATE_DESTROY:
        if (m_actor != nullptr)
        {
            if (m_actor->hasStatus(Pickable::Status_LevelData))
                m_actor->setIsRunning(false);
            else
                m_actor->requestDestruction();
        }
        break;
    case STATE_HITLIGHT:
        setDialog(Dialog_Question, 0.6f);
        m_hitInvestigation = true;
        break;
    case STATE_SCARED:
        m_scaredStep = 3;
        m_fleePoint = Vec2d(0.0f, 0.0f);
        faceTarget();
        m_returnHomeAfterAnnoy = true;
        sendDisableCollision(true);
        break;
    case STATE_AFRAID:
        playAnim(StringID(WendleAnim::ANNOY));
        m_fleeStarted = false;
        m_fleeArrived = false;
        m_fleePoint = Vec2d(0.0f, 0.0f);
        m_fearTimer = tpl != nullptr ? tpl->m_fearDuration : 4.0f;
        break;
    case STATE_SURPRISE:
        saveFacing();
        setDialog(Dialog_Alert, 0.5f);
        if (m_grenadeSeen)
            faceTarget();
        break;
    case STATE_HITDOWN:
    case STATE_HITBACK:
        knockOut(id);
        break;
    case STATE_DEAD:
    {
        knockOut(id);
        m_knockBackSpeed = 2.0f;
        playAnim(StringID(WendleAnim::DEAD));
        if (LKF_Tavish* player = getTavishComponent())
        {
            LKF_EventStateChange change;
            if (m_actor != nullptr)
                change.setSender(ObjectRef(m_actor->getRef()));
            change.setState(STATE_DEAD);
            player->onEvent(&change);
        }
        usableStatus(LKF_InteractiveGenComponent::Status_Taken);
        break;
    }
    case STATE_STUN:
        m_knockedOut = true;
        m_hitPoints = 0;
        m_done = true;
        break;
    case STATE_PLAYWITHDOG:
        SendEventToChildren(Children_Play);
        saveFacing();
        playAnim(StringID(WendleAnim::PLAYDOG));
        playSlot(2);
        break;
    case STATE_DISTURBED:
        setDialog(Dialog_Question, 1.5f);
        setNullSpeed();
        break;
    default:
        break;
    }
}

void Wendle::updateStateFrame(u32 id, f32 dt)
{
    const Wendle_Template* tpl = getWendleTemplate();
    const f32 walkSpeed = tpl != nullptr ? tpl->getWalkSpeed() : 2.0f;
    const f32 runSpeed = tpl != nullptr ? tpl->getRunSpeed() : 3.0f;
    switch (id)
    {
    case STATE_STAND:
        updateStand(dt);
        break;
    case STATE_WALK:
    case STATE_WALK_SUSPICIOUS:
        setSpeed(walkSpeed * facingSign());
        break;
    case STATE_RUN:
        setSpeed((m_roamingActive && m_roamingRunSpeed > 0.0f ? m_roamingRunSpeed : runSpeed) * facingSign());
        break;
    case STATE_HALT:
    case STATE_ATTACK:
    case STATE_DETECT:
    case STATE_HEAR_SOUND:
        setNullSpeed();
        break;
    case STATE_CHECK_SUSPICIOUS_PLAYER:
        if (!m_checkDialogSaid && timeInState() > 0.9f)
        {
            m_checkDialogSaid = true;
            setDialog(Dialog_Question, 0.6f);
        }
        break;
    case STATE_RETURN_SUSPICIOUS:
    {
        const u32 previous = m_stateMachine.m_previousStateId;
        if ((previous == STATE_CHECK_SUSPICIOUS_PLAYER || previous == STATE_ANNOY || previous == STATE_LOOK_AROUND ||
             previous == STATE_WALK_END_SUSPICIOUS) &&
            m_actor != nullptr && std::fabs(m_actor->get2DPos().x - m_homePosition.x) > 0.2f)
        {
            m_facingLeft = m_homePosition.x < m_actor->get2DPos().x;
            setSpeed(walkSpeed * facingSign());
        }
        break;
    }
    case STATE_ANNOY:
        if (!m_annoyDialogSaid && timeInState() > 0.5f)
        {
            m_annoyDialogSaid = true;
            setDialog(Dialog_Annoy, 2.5f);
        }
        break;
    case STATE_DEAD:
        m_knockBackSpeed += (0.0f - m_knockBackSpeed) * dt;
        setSpeed(m_knockBackSpeed * (m_facingLeft ? 1.0f : -1.0f));
        break;
    case STATE_PLAYWITHDOG:
        m_playRequested = false;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- flights

Vec2d Wendle::CheckMostFarEdgePoint() const
{
    const Actor* target = m_target.getActor();
    const Vec2d self = m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
    if (m_physComponent == nullptr || target == nullptr || !m_physComponent->isSticked())
        return self;
    PolyLine* polyline = m_physComponent->getStickedPolyline();
    const u32 index = m_physComponent->getStickedEdgeIndex();
    PolyLine* before = nullptr;
    PolyLine* after = nullptr;
    u32 beforeIndex = SCollidableContact::NoEdge;
    u32 afterIndex = SCollidableContact::NoEdge;
    AIUtils::getAdjacentEdge(polyline, index, false, before, beforeIndex);
    AIUtils::getAdjacentEdge(polyline, index, true, after, afterIndex);
    const Vec2d targetPos = target->get2DPos();
    const bool hasBefore = before != nullptr && beforeIndex < before->getEdgeCount();
    const bool hasAfter = after != nullptr && afterIndex < after->getEdgeCount();
    if (hasBefore && hasAfter)
    {
        const Vec2d a = before->getPosAt(beforeIndex);
        const Vec2d b = after->getPosAt(afterIndex);
        return (a - targetPos).sqrnorm() >= (b - targetPos).sqrnorm() ? a : b;
    }
    if (hasBefore)
        return before->getPosAt(beforeIndex);
    if (hasAfter)
        return after->getPosAt(afterIndex);
    const Vec2d a = polyline->getPosAt(index);
    const Vec2d b = polyline->getPosAt(index + 1);
    return (a - targetPos).sqrnorm() >= (b - targetPos).sqrnorm() ? a : b;
}

void Wendle::chooseFleePoint(const Vec2d& self, const Vec2d& targetPos, f32 fleeDistance)
{
    if ((targetPos - self).norm() > fleeDistance)
        m_fleePoint = self;
    else
    {
        Vec2d d = CheckMostFarEdgePoint() - self;
        const f32 length = d.norm();
        d = length > 0.0f ? d * (1.0f / length) : Vec2d(0.0f, 0.0f);
        m_fleePoint = targetPos + d * fleeDistance;
    }
    m_facingLeft = m_fleePoint.x < self.x;
}

void Wendle::RunScared(f32 dt)
{
    const Wendle_Template* tpl = getWendleTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    const Vec2d self = m_actor->get2DPos();
    if (!m_fleeStarted)
    {
        playAnim(StringID(WendleAnim::RUN));
        m_fleeStarted = true;
        m_blockedDistance = 0.0f;
        m_blockedTimer = 0.0f;
        m_lastPos = m_actor->getPos();
    }
    if (const Actor* target = m_target.getActor(); m_fleePoint == Vec2d(0.0f, 0.0f) && target != nullptr)
    {
        chooseFleePoint(self, target->get2DPos(), tpl->m_fleeDistance);
    }
    if (std::fabs(self.x - m_fleePoint.x) < 0.1f)
    {
        m_scaredStep = 0;
        playAnim(StringID(WendleAnim::SCAREDGRENADE_ENTER));
        m_fleeStarted = false;
        // The cowering steps set no speed of their own: without this the
        // run speed would carry the cowering guard on past its flee point.
        setNullSpeed();
        return;
    }
    if (blockedCheck(dt, 0.1f) && !CheckHaveGround())
        m_fleePoint = self;
    setSpeed(tpl->getRunSpeed() * facingSign());
}

void Wendle::RunFear(f32 dt)
{
    const Wendle_Template* tpl = getWendleTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    const Vec2d self = m_actor->get2DPos();
    const Actor* target = m_target.getActor();
    // Arrived, the guard stays while the flee point stays where it is:
    // starting the flight again there would restart the run and the afraid
    // animations on every frame (both restart from their first frame), and
    // the afraid one would never play past it.
    if (m_fleeArrived)
    {
        if (target != nullptr)
            chooseFleePoint(self, target->get2DPos(), tpl->m_fleeDistance);
        if (std::fabs(self.x - m_fleePoint.x) < 0.1f)
        {
            setNullSpeed();
            return;
        }
    }
    if (!m_fleeStarted)
    {
        playAnim(StringID(WendleAnim::RUN));
        m_fleeStarted = true;
        m_fleeArrived = false;
        m_blockedDistance = 0.0f;
        m_blockedTimer = 0.0f;
        m_lastPos = m_actor->getPos();
    }
    if (target != nullptr)
        chooseFleePoint(self, target->get2DPos(), tpl->m_fleeDistance);
    if (std::fabs(self.x - m_fleePoint.x) < 0.1f)
    {
        setNullSpeed();
        playAnim(StringID(WendleAnim::AFRAID));
        m_fleeArrived = true;
        m_fleeStarted = false;
        return;
    }
    if (blockedCheck(dt, 0.1f) && !CheckHaveGround())
        m_fleePoint = self;
    setSpeed(tpl->getRunSpeed() * facingSign());
}
} // namespace ZOR
