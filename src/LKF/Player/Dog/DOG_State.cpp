#include "LKF/Player/Dog/DOG_State.h"

#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ZOR
{
namespace
{
// The master's petting animations that make the dog sit for a caress.
constexpr u32 k_animCaressSit = 0xE1FC0F72u;
constexpr u32 k_animCaressSitLoop = 0xF84BA230u;
// Half size of the box around the head bone tested against the view.
constexpr f32 k_headBoxHalf = 0.05f;

// The do-action kind of a level-design order kind, -1 for an order kind
// that selects no state.
i32 doActionOfLDOrder(i32 orderKind)
{
    // Stay and Bark are chosen only here: an order of those kinds met under
    // the do-action state keeps its kind.
    switch (orderKind)
    {
    case 7:
        return DOG_DoAction_Stay;
    case 8:
        return DOG_DoAction_Bark;
    default:
        return DOG_State_DoAction::kindForOrder(orderKind, -1);
    }
}
} // namespace

void DOG_State::init(StateController* controller, Actor* actor, AnimatedComponent* animComponent,
                     StickToPolylinePhysComponent* physComponent, FXControllerComponent* fxController)
{
    StateWithPhases::init(controller, actor, animComponent, physComponent, fxController);
    m_controller = static_cast<DOGController*>(controller);
}

void DOG_State::refreshMaster()
{
    m_masterActor = nullptr;
    if (GameManager::s_instance != nullptr)
        m_masterActor = GameManager::s_instance->getMainActivePlayer().getActor();
}

void DOG_State::onEnter()
{
    refreshMaster();
    StateWithPhases::onEnter();
}

void DOG_State::update(f32 dt)
{
    refreshMaster();
    if (m_masterActor != nullptr && m_controller != nullptr)
        updateState(dt);
}

void DOG_State::onPhaseEnter()
{
    StateWithPhases::onPhaseEnter();
    refreshMaster();
    if (m_masterActor != nullptr && m_controller != nullptr)
        onPhaseEnterState();
}

DOG_State* DOG_State::stateForActivity(DOGController& dog, const LKF_Tavish* master)
{
    switch (dog.m_activity)
    {
    case DOG_Activity_Waiting:
    case DOG_Activity_WaitingInitMap:
    case DOG_Activity_Locked:
        return &dog.m_stateWait;
    case DOG_Activity_Roaming:
        return &dog.m_stateRoaming;
    case DOG_Activity_Playing:
        return &dog.m_statePlaying;
    case DOG_Activity_Digging:
        dog.m_doActionKind = DOG_DoAction_Dig;
        return &dog.m_stateScent;
    case DOG_Activity_BeCaress:
        dog.m_doActionKind = DOG_DoAction_Bark;
        return &dog.m_stateDoAction;
    case DOG_Activity_Slave:
        return &dog.m_stateSlave;
    case DOG_Activity_Obey:
        return &dog.m_stateWaitOrder;
    case DOG_Activity_Grabbing:
        return &dog.m_stateGrab;
    case DOG_Activity_Follow:
        return &dog.m_stateFollow;
    case DOG_Activity_Disturb:
        dog.m_doActionKind = DOG_DoAction_Disturb;
        return &dog.m_stateDoAction;
    case DOG_Activity_Obey_LD:
    {
        const i32 kind = doActionOfLDOrder(dog.m_ldOrderKind);
        if (kind < 0)
            return nullptr;
        dog.m_doActionKind = kind;
        return &dog.m_stateDoAction;
    }
    case DOG_Activity_Flee:
        return &dog.m_stateFlee;
    case DOG_Activity_Refuse:
        dog.m_doActionKind = DOG_DoAction_Refuse;
        return &dog.m_stateDoAction;
    case DOG_Activity_ConfrontGuard:
        return &dog.m_stateConfront;
    case DOG_Activity_Danger:
        dog.m_doActionKind = DOG_DoAction_BackAndBark;
        return &dog.m_stateDoAction;
    case DOG_Activity_PlayWithMaster:
    {
        const u32 anim = master != nullptr ? master->m_stateAnim.getId() : StringID::InvalidId;
        dog.m_doActionKind =
            anim == k_animCaressSit || anim == k_animCaressSitLoop ? DOG_DoAction_SitCaress : DOG_DoAction_OnTheBack;
        return &dog.m_stateDoAction;
    }
    case DOG_Activity_GoThere:
        dog.m_doActionKind = DOG_DoAction_GoSit;
        return &dog.m_stateDoAction;
    case DOG_Activity_ICannot:
        dog.m_doActionKind = DOG_DoAction_ICannot;
        return &dog.m_stateDoAction;
    case DOG_Activity_ICannotWait:
        dog.m_doActionKind = DOG_DoAction_BarkUpDown;
        return &dog.m_stateDoAction;
    case DOG_Activity_GoDepth:
        return &dog.m_stateGoDepth;
    case DOG_Activity_Pulling:
        return &dog.m_statePull;
    case DOG_Activity_Activate:
        return &dog.m_stateActivate;
    case DOG_Activity_Exchange:
        return &dog.m_stateExchange;
    default:
        return nullptr;
    }
}

bool DOG_State::checkStateChange(f32)
{
    if (m_controller == nullptr)
        return false;
    refreshMaster();
    DOG_State* next = stateForActivity(*m_controller, masterCharacter());
    // An activity without a state keeps the current one: answering true
    // there would only spin the controller's transition loop.
    if (next == nullptr)
        return false;
    m_controller->changeState(next);
    return true;
}

u32 DOG_State::activity() const
{
    return m_controller != nullptr ? m_controller->m_activity : 0xFFFFFFFFu;
}

bool DOG_State::leaveUnless(bool ownActivity, f32 dt)
{
    return ownActivity ? false : DOG_State::checkStateChange(dt);
}

void DOG_State::aimAt(const Vec2d& p)
{
    m_controller->m_targetReached = false;
    m_controller->m_targetPos = p;
    m_controller->m_visionTarget = p;
    m_controller->SetRoamingLimit(-FLT_MAX, FLT_MAX);
}

void DOG_State::lookAt(const Vec2d& p)
{
    m_controller->SetTargetVision(p);
}

void DOG_State::approachStandPoint(const Vec2d& standPoint)
{
    lookAt(standPoint);
    if (isTargetReached())
        setPhase(1);
}

bool DOG_State::isTargetReached()
{
    // The flags are refreshed here: a target aimed at in this frame has not
    // been tested by the controller's own update yet.
    m_controller->UpdateTargetPosition();
    return m_controller->m_targetReached;
}

bool DOG_State::isActionFinished() const
{
    State* action = m_controller->m_currentAction;
    return action != nullptr && action->checkStateChange(0.0f);
}

bool DOG_State::startAction(State* action)
{
    return m_controller->changeAction(action);
}

void DOG_State::setActivity(u32 activity)
{
    m_controller->SetActivity(activity, true);
}

Vec2d DOG_State::dogPos() const
{
    return m_actor != nullptr ? m_actor->get2DPos() : Vec2d(0.0f, 0.0f);
}

bool DOG_State::dogFacesLeft() const
{
    return m_actor != nullptr && m_actor->isFlipped();
}

LKF_Tavish* DOG_State::masterCharacter() const
{
    return m_masterActor != nullptr ? static_cast<Actor*>(m_masterActor)->GetComponent<LKF_Tavish>() : nullptr;
}

bool DOG_State::masterMoving() const
{
    return m_controller->m_masterMotion.getId() == DOGController::MasterMotionFast;
}

bool DOG_State::masterLocked() const
{
    const LKF_Tavish* master = masterCharacter();
    return master != nullptr && master->isLockedState();
}

bool DOG_State::isHeadInView() const
{
    View* view = View::m_currentView != nullptr ? View::m_currentView : View::m_mainView;
    // Without a camera (a world run without display) everything counts as
    // seen.
    if (view == nullptr || view->getCamera() == nullptr || m_actor == nullptr)
        return true;
    Vec2d head = m_actor->get2DPos();
    if (m_animComponent != nullptr)
    {
        const i32 bone = m_animComponent->getBoneIndex(StringID("B_Head"));
        Vec2d bonePos;
        if (bone >= 0 && m_animComponent->getBonePos(static_cast<u32>(bone), bonePos))
            head = bonePos;
    }
    const f32 depth = m_actor->getDepth();
    return view->getCamera()->getViewFrustum().isBoxInside(
        Vec3d(head.x - k_headBoxHalf, head.y - k_headBoxHalf, depth),
        Vec3d(head.x + k_headBoxHalf, head.y + k_headBoxHalf, depth));
}

Vec2d DOG_State::aheadOfDog(f32 distance) const
{
    const Vec2d pos = dogPos();
    return Vec2d(pos.x + (dogFacesLeft() ? -distance : distance), pos.y);
}

// ---- wait

void DOG_State_Wait::onEnter()
{
    DOG_State::onEnter();
    if (m_controller == nullptr)
        return;
    if (m_controller->m_activity == DOG_Activity_WaitingInitMap)
        startAction(&m_controller->m_actionIdle);
    else
        startAction(&m_controller->m_actionWait);
}

bool DOG_State_Wait::checkStateChange(f32 dt)
{
    const u32 own = activity();
    return leaveUnless(own == DOG_Activity_Waiting || own == DOG_Activity_WaitingInitMap || own == DOG_Activity_Locked,
                       dt);
}

void DOG_State_Wait::updateState(f32)
{
    if (m_phase != k_lockedPhase && m_timeInPhase > k_phaseDuration)
        setPhase(m_phase + 1);
}

void DOG_State_Wait::onPhaseEnterState()
{
    if (m_controller->m_activity == DOG_Activity_Locked)
    {
        if (m_phase != k_lockedPhase)
        {
            m_controller->m_moveStyle = 0;
            setPhase(k_lockedPhase);
        }
        return;
    }
    if (m_phase >= 1 && m_phase <= 3)
        ++m_controller->m_moveStyle;
}

// ---- wait for an order

bool DOG_State_WaitOrder::checkStateChange(f32 dt)
{
    return leaveUnless(activity() == DOG_Activity_Obey, dt);
}

void DOG_State_WaitOrder::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
        setPhase(k_phaseWalk);
        break;
    case k_phaseWalk:
        aimAt(dog.m_obeyTargetPos);
        startAction(&dog.m_actionGoto);
        break;
    case k_phaseAtOrder:
        dog.m_obeyTargetPos = Vec2d(0.0f, 0.0f);
        dog.m_visionTarget = Vec2d(0.0f, 0.0f);
        if (dog.m_targetBlocked)
        {
            dog.m_doActionKind = DOG_DoAction_Bark;
            startAction(&dog.m_actionDoAction);
        }
        else
            startAction(&dog.m_actionWait);
        break;
    default:
        break;
    }
}

void DOG_State_WaitOrder::updateState(f32)
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case k_phaseAtOrder:
        // An order position written by the order code: walk again.
        if (hasOrderPosition())
            setPhase(k_phasePause);
        break;
    case k_phasePause:
        if (m_timeInPhase > k_pauseBeforeWalk)
            setPhase(k_phaseWalk);
        break;
    case k_phaseWalk:
    {
        if (!dog.m_targetReached)
        {
            Vec2d pos = dog.m_obeyTargetPos;
            const Actor* ordered = dog.m_obeyTarget.getActor();
            if (ordered != nullptr && ordered != m_masterActor)
                pos = ordered->get2DPos();
            pos.x = dogFacesLeft() ? std::max(pos.x, dog.m_roamMinX) : std::min(pos.x, dog.m_roamMaxX);
            dog.m_obeyTargetPos = pos;
            aimAt(pos);
        }
        if (!isTargetReached())
            break;
        if (dog.m_crawl || dog.m_crawlDanger)
        {
            dog.m_obeyTargetPos = aheadOfDog(1.0f);
            dog.m_visionTarget = dog.m_obeyTargetPos;
            break;
        }
        dog.DogOrderResetLastOne();
        if (std::fabs(dog.m_obeyTargetPos.y - dogPos().y) > k_unreachableHeight)
        {
            dog.m_unreachableOrderPos = dog.m_obeyTargetPos;
            setActivity(DOG_Activity_ICannotWait);
        }
        else
            setPhase(k_phaseAtOrder);
        break;
    }
    default:
        break;
    }
}

bool DOG_State_WaitOrder::hasOrderPosition() const
{
    const Vec2d& pos = m_controller->m_obeyTargetPos;
    return std::fabs(pos.x) > k_noTarget || std::fabs(pos.y) > k_noTarget;
}

// ---- roaming

void DOG_State_Roaming::onEnter()
{
    if (m_controller == nullptr)
    {
        DOG_State::onEnter();
        return;
    }
    m_boredTime = 0.0f;
    m_turnTime = 0.0f;
    m_walking = false;
    m_savedMoveStyle = m_controller->m_moveStyle;
    DOG_State::onEnter();
    m_savedMasterFlipped = m_masterActor != nullptr && m_masterActor->isFlipped();
    if (m_masterActor == nullptr)
        m_runTarget = dogPos();
}

void DOG_State_Roaming::onExit()
{
    DOG_State::onExit();
    if (m_controller == nullptr)
        return;
    m_controller->m_moveStyle = m_savedMoveStyle;
    m_controller->m_capToMasterSpeed = false;
}

bool DOG_State_Roaming::checkStateChange(f32 dt)
{
    return leaveUnless(activity() == DOG_Activity_Roaming, dt);
}

void DOG_State_Roaming::updateBoredom(f32 dt)
{
    if (masterMoving())
        m_boredTime = std::min(m_boredTime - dt, 0.0f);
    else
        m_boredTime = std::max(m_boredTime + dt, 0.0f);
}

f32 DOG_State_Roaming::runOffset(bool masterFacesLeft) const
{
    return masterFacesLeft ? m_controller->m_roamRunOffsetLeft : m_controller->m_roamRunOffsetRight;
}

bool DOG_State_Roaming::refusesRunTo(f32 d) const
{
    const DOGController& dog = *m_controller;
    if ((d < 0.0f && dog.m_dropSide == -1) || (d > 0.0f && dog.m_dropSide == 1))
        return true;
    if (dog.m_lastWallProbe != k_wallProbeWall)
        return false;
    return dogFacesLeft() ? d < 0.0f : d > 0.0f;
}

Vec2d DOG_State_Roaming::pointShortOfMaster() const
{
    const Vec2d master = m_masterActor->get2DPos();
    const Vec2d toMaster = master - dogPos();
    const f32 length = std::sqrt(toMaster.x * toMaster.x + toMaster.y * toMaster.y);
    if (length <= 0.0f)
        return master;
    return Vec2d(master.x - toMaster.x / length, master.y - toMaster.y / length);
}

f32 DOG_State_Roaming::clampAhead(f32 x) const
{
    return dogFacesLeft() ? std::max(x, m_controller->m_roamMinX) : std::min(x, m_controller->m_roamMaxX);
}

Vec2d DOG_State_Roaming::nextPointNearStandingMaster()
{
    const Vec2d pos = dogPos();
    if (m_controller->m_hasItemInMouth)
    {
        Vec2d point = pointShortOfMaster();
        point.x = clampAhead(point.x);
        return point;
    }
    if (masterLocked())
    {
        aimAt(pos);
        isTargetReached();
        return aheadOfDog(1.0f);
    }
    if (isHeadInView())
        return pos;
    const Vec2d master = m_masterActor->get2DPos();
    return Vec2d(master.x > pos.x ? master.x - k_standingMasterGap : master.x + k_standingMasterGap, master.y);
}

void DOG_State_Roaming::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case k_phaseChoose:
    {
        if (m_boredTime > dog.m_roamPauseLimit)
        {
            setPhase(k_phaseBored);
            return;
        }
        m_savedMasterFlipped = m_masterActor->isFlipped();
        m_turnTime = 0.0f;
        aimAt(dogPos());
        Vec2d target;
        if (masterMoving())
        {
            const Vec2d master = m_masterActor->get2DPos();
            const f32 x = master.x + runOffset(m_savedMasterFlipped);
            if (refusesRunTo(x - dogPos().x))
            {
                setPhase(k_phasePause);
                return;
            }
            target = Vec2d(x, master.y);
        }
        else
            target = nextPointNearStandingMaster();
        aimAt(target);
        m_runTarget = target;
        if (isTargetReached())
            setPhase(k_phasePause);
        else
        {
            m_walking = true;
            startAction(&dog.m_actionGoto);
        }
        break;
    }
    case k_phasePause:
        if (dog.m_lastWallProbe == k_wallProbeWall)
            lookAt(m_masterActor->get2DPos());
        m_walking = false;
        startAction(&dog.m_actionWait);
        break;
    case k_phaseBored:
        dog.m_moveStyle = 2;
        lookAt(m_masterActor->get2DPos());
        m_walking = false;
        startAction(&dog.m_actionWait);
        break;
    default:
        break;
    }
}

void DOG_State_Roaming::updateChoose(f32 dt)
{
    DOGController& dog = *m_controller;
    const bool moving = masterMoving();
    const bool masterFacesLeft = m_masterActor->isFlipped();
    dog.m_keepMasterPace = moving && dogFacesLeft() == masterFacesLeft;
    const Vec2d master = m_masterActor->get2DPos();
    if (dog.m_hasItemInMouth)
    {
        Vec2d point = pointShortOfMaster();
        if (std::fabs(point.x - dogPos().x) < 1.0f)
        {
            if (m_walking)
            {
                startAction(&dog.m_actionWait);
                m_walking = false;
            }
            return;
        }
        point.x = clampAhead(point.x);
        aimAt(point);
        isTargetReached();
        if (!m_walking)
        {
            startAction(&dog.m_actionGoto);
            m_walking = true;
        }
        dog.m_keepMasterPace = true;
        dog.m_capToMasterSpeed = moving && std::fabs(point.x - dogPos().x) < k_capDistance;
    }
    else if (masterLocked())
    {
        aimAt(dogPos());
        isTargetReached();
    }
    else if (moving)
    {
        Vec2d target = m_runTarget;
        if (masterFacesLeft == m_savedMasterFlipped)
            target = m_turnTime == 0.0f ? Vec2d(master.x + runOffset(masterFacesLeft), master.y) : master;
        else
        {
            m_turnTime += dt;
            if (m_turnTime > k_turnDelay)
            {
                m_savedMasterFlipped = masterFacesLeft;
                m_turnTime = 0.0f;
            }
        }
        target.x = masterFacesLeft ? std::max(target.x, dog.m_roamMinX) : std::min(target.x, dog.m_roamMaxX);
        m_runTarget = target;
        if (refusesRunTo(target.x - dogPos().x))
        {
            setPhase(k_phasePause);
            return;
        }
        aimAt(target);
        isTargetReached();
    }
    if (isTargetReached())
        setPhase(k_phasePause);
}

void DOG_State_Roaming::updateState(f32 dt)
{
    updateBoredom(dt);
    switch (m_phase)
    {
    case k_phaseChoose:
        updateChoose(dt);
        break;
    case k_phasePause:
        if (!isHeadInView() || (masterMoving() && m_timeInPhase > k_pauseWhileMoving) || m_timeInPhase > k_pauseMax)
            setPhase(k_phaseChoose);
        break;
    case k_phaseBored:
        if (m_boredTime < -1.0f || !isHeadInView())
        {
            m_boredTime = -1.0f;
            m_controller->m_moveStyle = m_savedMoveStyle;
            setPhase(k_phaseChoose);
        }
        break;
    default:
        break;
    }
}

// ---- follow

bool DOG_State_Follow::checkStateChange(f32 dt)
{
    return leaveUnless(activity() == DOG_Activity_Follow, dt);
}

void DOG_State_Follow::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    const Actor* target = dog.m_followTarget.getActor();
    switch (m_phase)
    {
    case 0:
        aimAt(target != nullptr ? target->get2DPos() : dogPos());
        startAction(&dog.m_actionGoto);
        break;
    case 1:
    {
        const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_followTarget);
        if (target == nullptr || interactive == nullptr || interactive->getStatus() != 0)
        {
            setPhase(2);
            return;
        }
        dog.m_grabTarget = dog.m_followTarget;
        startAction(&dog.m_actionGrab);
        break;
    }
    case 2:
        startAction(&dog.m_actionWait);
        break;
    default:
        break;
    }
}

void DOG_State_Follow::updateState(f32)
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
    {
        const Actor* target = dog.m_followTarget.getActor();
        const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_followTarget);
        if (target == nullptr || !target->hasStatus(Pickable::Status_Active) ||
            (interactive != nullptr && interactive->getStatus() == LKF_InteractiveGenComponent::Status_Taken))
        {
            setPhase(2);
            return;
        }
        if (isTargetReached())
        {
            if (dog.m_targetBlocked)
            {
                setPhase(2);
                return;
            }
            if (std::fabs(target->get2DPos().y - dogPos().y) <= k_grabHeight && interactive != nullptr &&
                interactive->getStatus() == LKF_InteractiveGenComponent::Status_Free)
            {
                setPhase(1);
                return;
            }
        }
        aimAt(target->get2DPos());
        break;
    }
    case 1:
        if (isActionFinished())
            setPhase(2);
        break;
    case 2:
        if (m_timeInPhase > k_waitBeforeRoaming)
            setActivity(DOG_Activity_Roaming);
        break;
    default:
        break;
    }
}

// ---- flee

bool DOG_State_Flee::checkStateChange(f32 dt)
{
    return leaveUnless(activity() == DOG_Activity_Flee && m_phase != k_phaseOver, dt);
}

void DOG_State_Flee::onExit()
{
    DOG_State::onExit();
    if (m_controller != nullptr)
        m_controller->m_dangerSource = ActorRef();
}

bool DOG_State_Flee::aimAwayFromDanger()
{
    const DOGController& dog = *m_controller;
    const Vec2d pos = dogPos();
    if (std::fabs(dog.m_dangerPos.x - pos.x) >= dog.m_fearHalfWidth)
        return false;
    aimAt(Vec2d(dog.m_dangerPos.x >= pos.x ? pos.x - k_fleeDistance : pos.x + k_fleeDistance, pos.y));
    return true;
}

void DOG_State_Flee::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
        dog.m_doActionKind = DOG_DoAction_Alert;
        startAction(&dog.m_actionDoAction);
        break;
    case 1:
        if (!aimAwayFromDanger())
        {
            setPhase(2);
            return;
        }
        startAction(&dog.m_actionGoto);
        break;
    case 2:
        lookAt(dog.m_dangerPos);
        startAction(&dog.m_actionWait);
        break;
    default:
        break;
    }
}

void DOG_State_Flee::updateState(f32)
{
    if (aimAwayFromDanger() && m_phase != 1)
    {
        setPhase(1);
        return;
    }
    if (m_phase == 1 && isTargetReached())
        setPhase(2);
    else if (m_phase == 2 && m_timeInState > k_restTime)
        setPhase(k_phaseOver);
}

// ---- swim

bool DOG_State_Swim::checkStateChange(f32 dt)
{
    return leaveUnless(activity() == k_swimActivity, dt);
}

void DOG_State_Swim::aimAhead()
{
    const Vec2d pos = dogPos();
    aimAt(Vec2d(pos.x + (m_masterActor->isFlipped() ? -k_swimAhead : k_swimAhead), pos.y));
}

void DOG_State_Swim::onPhaseEnterState()
{
    if (m_phase != 0)
        return;
    aimAhead();
    startAction(&m_controller->m_actionGoto);
}

void DOG_State_Swim::updateState(f32)
{
    if (m_phase == 0)
        aimAhead();
}

// ---- go into depth

void DOG_State_GoDepth::onEnter()
{
    m_fadeIn = true;
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(true);
    DOG_State::onEnter();
}

void DOG_State_GoDepth::onExit()
{
    DOG_State::onExit();
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(false);
    if (m_controller != nullptr && m_controller->m_hasItemInMouth)
        if (LKF_InteractiveGenComponent* item = LKF_InteractiveGenComponent::of(m_controller->m_itemInMouth))
            item->setStatus(LKF_InteractiveGenComponent::Status_Free);
}

bool DOG_State_GoDepth::checkStateChange(f32 dt)
{
    return leaveUnless(activity() == DOG_Activity_GoDepth, dt);
}

bool DOG_State_GoDepth::sendGenericToTarget(u8 event) const
{
    LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(m_controller->m_goDepthTarget);
    if (interactive == nullptr || interactive->hasFlag(LKF_InteractiveGenComponent::Flag_NoGenericOnGoDepth))
        return false;
    interactive->sendEventGeneric(event);
    return true;
}

void DOG_State_GoDepth::setAlpha(f32 alpha, bool itemTaken) const
{
    if (m_animComponent != nullptr)
        m_animComponent->setAlpha(alpha);
    if (!m_controller->m_hasItemInMouth)
        return;
    const Actor* item = m_controller->m_itemInMouth.getActor();
    if (item == nullptr)
        return;
    if (GraphicComponent* graphic = item->GetComponent<GraphicComponent>())
        graphic->setAlpha(alpha);
    if (itemTaken)
        if (LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(m_controller->m_itemInMouth))
            interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
}

void DOG_State_GoDepth::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    switch (m_phase)
    {
    case 0:
        if (sendGenericToTarget(1) && m_fxController != nullptr)
            m_fxController->playFX(StringID(k_fxEnter));
        startAction(&dog.m_actionWait);
        break;
    case 1:
    {
        dog.m_dogDepth = DOGController::DefaultDogDepth;
        if (m_actor != nullptr)
        {
            EventTeleport teleport;
            teleport.setPosition(dog.m_goDepthPos);
            teleport.setApply(true);
            m_actor->onEvent(&teleport);
        }
        const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_goDepthTarget);
        m_fadeIn = !(interactive != nullptr && interactive->getMasterDepthOption() &&
                     std::fabs(m_masterActor->getDepth() - dog.m_goDepthPos.z) > k_masterDepthGap);
        break;
    }
    case 2:
    {
        const Vec2d master = m_masterActor->get2DPos();
        if (m_actor != nullptr)
            m_actor->setIsFlipped(master.x < dogPos().x);
        lookAt(master);
        sendGenericToTarget(2);
        break;
    }
    case 3:
        setActivity(DOG_Activity_Waiting);
        break;
    default:
        break;
    }
}

void DOG_State_GoDepth::updateState(f32 dt)
{
    const f32 alpha = m_animComponent != nullptr ? m_animComponent->getAlpha() : 0.0f;
    switch (m_phase)
    {
    case 0:
    {
        f32 next = alpha;
        if (next > 0.0f)
        {
            next = std::max(next - k_fadeSpeed * dt, 0.0f);
            setAlpha(next, true);
        }
        if (next <= 0.0f)
            setPhase(1);
        break;
    }
    case 1:
        if (m_timeInPhase > k_teleportWait)
            setPhase(2);
        break;
    case 2:
    {
        if (!m_fadeIn)
        {
            setPhase(3);
            break;
        }
        const f32 next = std::min(alpha + k_fadeSpeed * dt, 1.0f);
        setAlpha(next, false);
        if (next >= 1.0f)
            setPhase(3);
        break;
    }
    default:
        break;
    }
}

// ---- slave

bool DOG_State_Slave::checkStateChange(f32 dt)
{
    return leaveUnless(activity() == DOG_Activity_Slave, dt);
}

void DOG_State_Slave::onExit()
{
    DOG_State::onExit();
    if (m_animComponent != nullptr)
        m_animComponent->setAlpha(1.0f);
}

void DOG_State_Slave::onPhaseEnterState()
{
    DOGController& dog = *m_controller;
    const Actor* target = dog.m_slaveTarget.getActor();
    if (target == nullptr)
        return;
    const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(dog.m_slaveTarget);
    const u32 basketSide =
        interactive != nullptr && interactive->getItemType() == k_basketType ? interactive->getSide() : 0;
    const Vec2d pos = dogPos();
    switch (m_phase)
    {
    case 0:
    {
        Vec2d point = pos;
        const f32 d = target->get2DPos().x - pos.x;
        if ((basketSide == 1 && d < 0.0f) || (basketSide == 2 && d > 0.0f))
            point.x = target->get2DPos().x + (d < 0.0f ? -1.0f : 1.0f) * std::max(k_basketClearance, std::fabs(d));
        aimAt(point);
        startAction(&dog.m_actionGoto);
        break;
    }
    case 1:
        if (basketSide == 2)
            lookAt(Vec2d(pos.x - 1.0f, pos.y));
        else if (basketSide == 1)
            lookAt(Vec2d(pos.x + 1.0f, pos.y));
        else
            lookAt(target->get2DPos());
        break;
    case 2:
        lookAt(aheadOfDog(1.0f));
        startAction(&dog.m_actionSlave);
        break;
    default:
        break;
    }
}

void DOG_State_Slave::updateState(f32)
{
    DOGController& dog = *m_controller;
    const Actor* target = dog.m_slaveTarget.getActor();
    if (target == nullptr)
        return;
    switch (m_phase)
    {
    case 0:
        if (isTargetReached())
            setPhase(1);
        break;
    case 1:
        if (dog.m_currentAction != &dog.m_actionUturn)
            setPhase(2);
        break;
    case 2:
    {
        const AnimLightComponent* targetAnim = target->GetComponent<AnimLightComponent>();
        if (targetAnim != nullptr && m_animComponent != nullptr)
            m_animComponent->setAlpha(targetAnim->getAlpha());
        break;
    }
    default:
        break;
    }
}
} // namespace ZOR
