#include "LKF/Player/Dog/DOGController.h"

#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/events/EventShow.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
// Movement physics options the dog gives up (0x200) and keeps (0x400, 0x800)
// after the state kit switched all three on.
constexpr u32 PhysOptionDropped = 0x200u;
constexpr u32 DogCollisionFilter = 0x802u;

// The depth the dog takes in front of the master it plays with.
constexpr f32 PlayDepthOffset = 0.005f;

Actor* mainActivePlayer()
{
    const GameManager* manager = GameManager::s_instance;
    return manager != nullptr ? manager->getMainActivePlayer().getActor() : nullptr;
}

f64 systemTime()
{
    SystemAdapter* system = Singletons::m_this != nullptr ? Singletons::m_this->m_systemAdapter : nullptr;
    return system != nullptr ? system->getTime() : 0.0;
}
} // namespace

DOGController::DOGController() = default;

bool DOGController::currentActionYields(State* next) const
{
    (void)next;
    return true;
}

DOGController::~DOGController() = default;

void DOGController::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize(nullptr, m_roamRunOffsetRight);
    serializer->Serialize(nullptr, m_roamRunOffsetLeft);
    serializer->Serialize(nullptr, m_spareOffsetRight);
    serializer->Serialize(nullptr, m_spareOffsetLeft);
    serializer->Serialize(nullptr, m_phantomMin);
    serializer->Serialize(nullptr, m_phantomMax);
    serializer->Serialize(nullptr, m_fearHalfWidth);
    serializer->Serialize(nullptr, m_roamPauseLimit);
    serializer->Serialize(nullptr, m_followDistance);
    serializer->Serialize(nullptr, m_canFollow);
}

void DOGController_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize(nullptr, m_spareFlag);
    serializer->Serialize(nullptr, m_boutonTouchPath);
    serializer->Serialize(nullptr, m_boutonPadPath);
    serializer->Serialize(nullptr, m_afxPath);
    serializer->Serialize(nullptr, m_sparePath);
}

const DOGController_Template* DOGController::getDogTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(DOGController_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const DOGController_Template*>(m_template);
}

Actor* DOGController::getMasterActor() const
{
    return m_master.getActor();
}

LKF_Tavish* DOGController::getMasterCharacter()
{
    Actor* master = m_master.getActor();
    m_masterCharacter = master != nullptr ? master->GetComponent<LKF_Tavish>() : nullptr;
    return m_masterCharacter;
}

// ---- life cycle

void DOGController::onActorLoaded(Pickable::HotReloadType)
{
    State* const states[] = {&m_stateWait,  &m_stateRoaming, &m_stateFollow,   &m_stateWaitOrder,
                             &m_stateGrab,  &m_statePlaying, &m_stateDoAction, &m_stateSlave,
                             &m_stateScent, &m_stateFlee,    &m_stateConfront, &m_stateGoDepth,
                             &m_stateSwim,  &m_statePull,    &m_stateActivate, &m_stateExchange};
    State* const actions[] = {&m_actionIdle,      &m_actionWait,  &m_actionGoto,     &m_actionJump,
                              &m_actionWaitOrder, &m_actionUturn, &m_actionGrab,     &m_actionDoAction,
                              &m_actionSlave,     &m_actionPull,  &m_actionActivate, &m_actionExchange};
    m_states.clear();
    m_actions.clear();
    for (State* state : states)
        m_states.push_back(state);
    for (State* action : actions)
        m_actions.push_back(action);
    init(m_actor);
    if (m_physComponent != nullptr)
        m_physComponent->setFlag(PhysOptionDropped, false);
    SetActivity(DOG_Activity_WaitingInitMap);
}

void DOGController::onFinalizeLoad()
{
    if (Actor* player = mainActivePlayer())
    {
        m_master = ActorRef(player->getRef());
        if (m_actor != nullptr)
            m_actor->set2DPos(player->get2DPos());
    }
    if (m_actor != nullptr)
    {
        m_animComponent = m_actor->GetComponent<AnimatedComponent>();
        m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
        m_fxController = m_actor->GetComponent<FXControllerComponent>();
        m_shapeDetector = m_actor->GetComponent<PhantomDetectorComponent>();
    }
}

void DOGController::onBecomeActive()
{
    reset();
    SetActivity(DOG_Activity_WaitingInitMap);
    changeState(&m_stateWait);
    m_moveVelocity = Vec2d(0.0f, 0.0f);
    const DOGController_Template* tpl = getDogTemplate();
    if (m_actor != nullptr && tpl != nullptr && !tpl->m_afxPath.isEmpty())
    {
        m_afxSpawner.registerInPool(m_actor->getRef(), nullptr, tpl->m_afxPath, 1, 1);
        m_afxActor = m_afxSpawner.spawnActor().m_actorRef;
    }
}

void DOGController::onBecomeInactive()
{
    m_afxSpawner.clear();
}

void DOGController::onStartDestroy(bool) {}

void DOGController::reset()
{
    m_grabTarget = ActorRef();
    m_hasItemInMouth = false;
    m_itemInMouth = ActorRef();
    if (m_actor != nullptr)
        m_actor->setIsFlipped(false);
    m_activityTime = 0.0f;
    m_activity = DOG_Activity_Waiting;
    m_lastDigEndTime = 0.0;
    m_targetPos = Vec2d(0.0f, 0.0f);
    m_obeyTargetPos = Vec2d(0.0f, 0.0f);
    m_targetReached = false;
    m_obeyTarget = ActorRef();
    m_canFollow = true;
    m_playKind = 0;
    m_doActionKind = 0;
    m_initialised = false;
    m_roamMinX = -FLT_MAX;
    m_roamMaxX = FLT_MAX;
    m_dropSide = 0;
    m_visionTarget = Vec2d(0.0f, 0.0f);
    m_keepMasterPace = false;
    m_dangerSource = ActorRef();
    m_confrontTarget = ActorRef();
    m_master = ActorRef();
    m_masterCharacter = nullptr;
    m_crawlDanger = false;
    m_crawl = false;
    m_masterHidden = false;
    m_jumping = false;
    m_dangerDetected = false;
    m_activityTimeLimit = 0.0f;
    m_currentAction = nullptr;
    m_previousAction = nullptr;
    m_nextAction = nullptr;
    m_acceptsOrders = true;
    m_moveStyle = 0;
    m_dogDepth = DefaultDogDepth;
}

void DOGController::onCheckpointLoaded()
{
    reset();
    SetActivity(DOG_Activity_WaitingInitMap);
    changeAction(&m_actionWait);
    const GameManager* manager = GameManager::s_instance;
    const Actor* checkpoint = manager != nullptr ? manager->getCurrentCheckpoint() : nullptr;
    const CheckpointComponent* spot = checkpoint != nullptr ? checkpoint->GetComponent<CheckpointComponent>() : nullptr;
    if (spot != nullptr && !spot->isDogPresent())
    {
        if (m_actor != nullptr)
        {
            EventShow hide(0.0f, 0.0f);
            m_actor->onEvent(&hide);
        }
        return;
    }
    PutMask(m_maskOn);
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(false);
}

// ---- activities and actions

void DOGController::SetActivity(u32 activity, bool clearObeyTarget)
{
    if (activity == m_activity)
        return;
    m_disturbTime = 0.0f;
    if (m_activity == DOG_Activity_Obey)
    {
        if (clearObeyTarget)
            m_obeyTarget = ActorRef();
        m_obeyTargetPos = Vec2d(0.0f, 0.0f);
        m_visionTarget = Vec2d(0.0f, 0.0f);
    }
    else if (m_activity == DOG_Activity_Digging)
        m_lastDigEndTime = systemTime();
    else if (m_activity == DOG_Activity_PlayWithMaster)
    {
        if (m_actor != nullptr)
            m_actor->setDepth(m_savedDepth);
    }
    else if (m_activity == DOG_Activity_ConfrontGuard || m_activity == DOG_Activity_Flee)
        m_moveStyle = 0;

    switch (activity)
    {
    case DOG_Activity_Waiting:
    case DOG_Activity_Roaming:
        m_acceptsOrders = true;
        m_lastOrderTarget = ActorRef();
        break;
    case DOG_Activity_ConfrontGuard:
        m_moveStyle = 3;
        break;
    case DOG_Activity_PlayWithMaster:
        if (m_actor != nullptr)
        {
            m_savedDepth = m_actor->getDepth();
            if (const Actor* master = getMasterActor())
                m_actor->setDepth(master->getDepth() + PlayDepthOffset);
        }
        m_activityTimeLimit = 0.0f;
        break;
    case DOG_Activity_GoThere:
        m_goThereOffset = Vec2d(0.0f, 0.0f);
        break;
    case DOG_Activity_GoDepth:
        m_crawlDanger = false;
        m_crawl = false;
        break;
    default:
        break;
    }
    m_activity = activity;
    m_activityTime = 0.0f;
}

bool DOGController::changeAction(State* action)
{
    if (m_currentAction == nullptr || currentActionYields(action))
        return StateActionController::changeAction(action);
    m_nextAction = action;
    return false;
}

void DOGController::rebootActionDoAction()
{
    if (m_currentAction != nullptr && !currentActionYields(&m_actionDoAction))
        return;
    m_actionDoAction.setPhase(0);
}

void DOGController::SetRoamingLimit(f32 minX, f32 maxX)
{
    m_roamMinX = minX;
    m_roamMaxX = maxX;
}

void DOGController::SetTargetVision(const Vec2d& target)
{
    m_visionTarget = target;
}

void DOGController::SetTargetFollow(const ActorRef& target)
{
    m_followTarget = target;
    if (const Actor* followed = target.getActor())
        m_visionTarget = followed->get2DPos();
}

bool DOGController::IsTargetPositonReached()
{
    return m_targetReached;
}

bool DOGController::CanFollowMaster(const ActorRef& master) const
{
    if (!m_canFollow)
        return false;
    const Actor* masterActor = master.getActor();
    if (masterActor != nullptr && m_actor != nullptr &&
        std::fabs(masterActor->get2DPos().y - m_actor->get2DPos().y) > 1.5f)
        return false;
    if (m_currentAction != &m_actionDoAction)
        return m_activity != DOG_Activity_Disturb && CanAcceptOrder();
    return m_doActionKind != DOG_DoAction_Disturb && m_doActionKind != DOG_DoAction_GoSit &&
           m_doActionKind != DOG_DoAction_LDAnim;
}

// ---- update

void DOGController::Update(f32 dt)
{
    (void)dt;
}
} // namespace ZOR
