#include "LKF/Player/Dog/DOGController.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/NPC/Wendle.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_TavishStates.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameplayEvents.h"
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

// Events heard on the dog's own actor.
const u32 k_actorEvents[] = {
    LKF_EventObey::GetClassCRCStatic(),         LKF_EventObeyLD::GetClassCRCStatic(),
    EventDRCTapped::GetClassCRCStatic(),        LKF_EventFear::GetClassCRCStatic(),
    LKF_EventVaCherche::GetClassCRCStatic(),    LKF_EventItemInHand::GetClassCRCStatic(),
    LKF_EventHit::GetClassCRCStatic(),          AnimGameplayEvent::GetClassCRCStatic(),
    EventTeleport::GetClassCRCStatic(),         LKF_EventLockPlayers::GetClassCRCStatic(),
    LKF_EventMPCFlag::GetClassCRCStatic(),      LKF_EventGeneric::GetClassCRCStatic(),
    LKF_EventDropItem::GetClassCRCStatic(),     EventGeneric::GetClassCRCStatic(),
    LKF_DogCanFollowEvent::GetClassCRCStatic(),
};

// Events heard through the event manager (broadcasts).
const u32 k_broadcastEvents[] = {
    LKF_EventActivateGamePad::GetClassCRCStatic(),   LKF_DogCanFollowEvent::GetClassCRCStatic(),
    LKF_EventLockPlayers::GetClassCRCStatic(),       LKF_EventFear::GetClassCRCStatic(),
    LKF_EventPauseSequence::GetClassCRCStatic(),     LKF_EventResumeSequence::GetClassCRCStatic(),
    LKF_EventLaunchCelebration::GetClassCRCStatic(),
};

using GameManagerServices::eventManager;
} // namespace

DOGController::DOGController() = default;

Actor* DOGController::mainActivePlayer()
{
    const GameManager* manager = GameManager::s_instance;
    return manager != nullptr ? manager->getMainActivePlayer().getActor() : nullptr;
}

namespace
{
// Whether the current action lets another one interrupt it.
bool actionYields(State* current)
{
    return current == nullptr || !current->IsClassCRC(DOG_Action::GetClassCRCStatic()) ||
           static_cast<DOG_Action*>(current)->canInterruptAction();
}
} // namespace

DOGController::~DOGController()
{
    unregisterBroadcasts();
}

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
    return getTemplateAs<DOGController_Template>();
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
        for (u32 classId : k_actorEvents)
            m_actor->registerEvent(classId, this);
    }
    EventManager* events = eventManager();
    if (events != nullptr && !m_broadcastsRegistered)
    {
        for (u32 classId : k_broadcastEvents)
            events->registerEvent(classId, this);
        m_broadcastsRegistered = true;
    }
}

void DOGController::onBecomeActive()
{
    reset();
    SetActivity(DOG_Activity_WaitingInitMap);
    // The states and actions are bound when the actor has loaded.
    if (!m_states.empty())
        changeState(&m_stateWait);
    m_moveVelocity = Vec2d(0.0f, 0.0f);
    BoutonSpawnInit();
    const DOGController_Template* tpl = getDogTemplate();
    if (m_actor != nullptr && tpl != nullptr && !tpl->m_afxPath.isEmpty())
    {
        m_afxSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), tpl->m_afxPath, 1, 1);
        m_afxActor = m_afxSpawner.spawnActor().m_actorRef;
    }
}

void DOGController::onBecomeInactive()
{
    BoutonClear();
    DogOrderActiveVision(false);
    m_afxSpawner.clear();
}

void DOGController::onStartDestroy(bool)
{
    unregisterBroadcasts();
    destroyPhantom();
}

void DOGController::unregisterBroadcasts()
{
    if (!m_broadcastsRegistered)
        return;
    if (EventManager* events = eventManager())
    {
        for (u32 classId : k_broadcastEvents)
            events->unregisterEvent(classId, this);
    }
    m_broadcastsRegistered = false;
}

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
    if (!m_actions.empty())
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
        m_lastDigEndTime = GameManagerServices::systemTime();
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
    if (actionYields(m_currentAction))
        return StateActionController::changeAction(action);
    m_nextAction = action;
    return false;
}

void DOGController::rebootActionDoAction()
{
    if (!actionYields(m_currentAction))
        return;
    m_actionDoAction.setPhase(0);
    m_actionDoAction.resetAction();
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
    UpdateTargetPosition();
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

namespace
{
// Pad type of the main player's controller (-1: none).
i32 mainControllerPadType()
{
    const GameManager* manager = GameManager::s_instance;
    const InputAdapter* input = InputAdapter::getptr();
    if (manager == nullptr || input == nullptr)
        return -1;
    const u32 controllerId = manager->getMainPlayerControllerId();
    if (controllerId >= input->getControllerCount() || input->getController(controllerId) == nullptr)
        return -1;
    return input->getController(controllerId)->padType;
}

const LKF_InteractiveGenComponent* interactiveOf(const Actor* actor)
{
    return actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
}
} // namespace

bool DOGController::isMasterFast() const
{
    return m_masterMotion.getId() == MasterMotionFast;
}

bool DOGController::isMasterFar(const Actor* master) const
{
    return master != nullptr && m_actor != nullptr &&
           std::fabs(master->get2DPos().x - m_actor->get2DPos().x) > m_followDistance;
}

bool DOGController::currentStateDone()
{
    return m_currentState != nullptr && m_currentState->checkStateChange(0.0f);
}

StringID DOGController::currentAnim() const
{
    return m_animComponent != nullptr ? m_animComponent->getLastAnimSet() : StringID();
}

void DOGController::Update(f32 dt)
{
    if (m_actor == nullptr)
        return;
    Actor* self = m_actor;

    UpdateItemInMouth();

    // After-effect actor over the master.
    m_afxSpawner.update(self->getScene());
    if (Actor* afx = m_afxActor.getActor())
    {
        const Actor* master = getMasterActor();
        if (afx->hasStatus(Pickable::Status_Active) && master != nullptr)
            afx->setPos(master->getPos() + Vec3d(0.0f, 1.0f, 0.0f));
    }

    if (m_orderVisionActive)
        DogOrderUpdateInterest();
    BoutonUpdate(dt);
    UpdateBufferedOrder();

    // Master binding.
    Actor* player = mainActivePlayer();
    if (!m_initialised)
    {
        if (player == nullptr)
            return;
        if (m_physComponent == nullptr || m_animComponent == nullptr || m_fxController == nullptr)
            return;
        m_initialised = true;
        m_physComponent->m_collisionFilter = DogCollisionFilter;
        m_master = ActorRef(player->getRef());
        m_visionTarget = self->get2DPos();
        createPhantom();
    }
    else if (player != nullptr)
        m_master = ActorRef(player->getRef());
    else
    {
        m_master = ActorRef();
        m_initialised = false;
    }
    // The master's controller is taken again every frame: a character
    // switch may have destroyed the one seen last frame.
    getMasterCharacter();

    UpdateShadow(dt);

    if (getMasterActor() == nullptr)
    {
        if (player != nullptr)
        {
            m_master = ActorRef(player->getRef());
            getMasterCharacter();
            self->setPos(Vec3d(player->get2DPos().x + 1.5f, player->get2DPos().y, m_dogDepth));
            m_visionTarget = self->get2DPos();
        }
        return;
    }
    m_masterHidden = m_masterCharacter != nullptr && m_masterCharacter->getHidden();

    m_activityTime += dt;
    m_dangerDetected = false;
    if (m_activityTime > 1.0f)
        DetectDanger();
    DetectFear();
    m_inWater = DetectWater();

    m_roamCheckTimer -= dt;
    if (m_roamCheckTimer < 0.0f)
    {
        m_roamCheckTimer = 2.0f;
        SetRoamingLimit(-FLT_MAX, FLT_MAX);
    }

    updateActivity(dt);

    UpdatePhysActivation(dt);
    UpdateTargetPosition();
    UpdatTavishObservation();

    StateActionController::update(dt);

    UpdateSwim(dt);

    updateGroundMaterial();
}

void DOGController::updateGroundMaterial()
{
    if (m_fxController == nullptr || m_physComponent == nullptr)
        return;
    const PolyLineEdge* edge = m_physComponent->getStickedEdge();
    if (edge == nullptr)
        return;
    const i32 material = static_cast<i32>(edge->m_gameMaterial.getId());
    if (material != m_lastEdgeMaterial)
    {
        m_lastEdgeMaterial = material;
        m_fxController->setMaterialId(edge->m_gameMaterial);
    }
    else
    {
        edge->updateMaterialCache();
        m_fxController->setMaterialRecord(edge->getGameMaterial());
    }
}

void DOGController::updateActivity(f32 dt)
{
    switch (m_activity)
    {
    case DOG_Activity_Waiting:
        Update_Waiting();
        break;
    case DOG_Activity_Roaming:
        Update_Roaming();
        break;
    case DOG_Activity_Playing:
        Update_Playing();
        break;
    case DOG_Activity_Digging:
        Update_Digging();
        break;
    case DOG_Activity_BeCaress:
    case DOG_Activity_PlayWithMaster:
        Update_BeCaress();
        break;
    case DOG_Activity_Slave:
        Update_Slave();
        break;
    case DOG_Activity_Obey:
        Update_Obey();
        break;
    case DOG_Activity_Grabbing:
        Update_Grabbing();
        break;
    case DOG_Activity_Follow:
        Update_Follow();
        break;
    case DOG_Activity_Disturb:
        Update_Disturb(dt);
        break;
    case DOG_Activity_Obey_LD:
        Update_Obey_LD(dt);
        break;
    case DOG_Activity_Flee:
        Update_Flee();
        break;
    case DOG_Activity_Refuse:
        if (m_activityTime > 2.0f)
            SetActivity(DOG_Activity_Roaming);
        break;
    case DOG_Activity_ConfrontGuard:
        Update_ConfrontGuard();
        break;
    case DOG_Activity_Danger:
        Update_Danger();
        break;
    case DOG_Activity_GoThere:
        Update_GoThere();
        break;
    case DOG_Activity_ICannot:
    case DOG_Activity_ICannotWait:
        Update_ICannot();
        break;
    case DOG_Activity_WaitingInitMap:
        Update_WaitingInitMap();
        break;
    case DOG_Activity_Pulling:
        Update_Pulling();
        break;
    default:
        break;
    }
}

void DOGController::detectAndGrab(Actor* ordered)
{
    const ActorRef item = detectActors(ordered);
    if (item.getActor() == nullptr)
        return;
    m_grabTarget = item;
    SetActivity(DOG_Activity_Grabbing);
}

void DOGController::switchOnDanger()
{
    if (m_dangerDetected)
        SetActivity(DOG_Activity_ConfrontGuard);
}

void DOGController::Update_Waiting()
{
    if (m_activityTime > 1.0f)
        SetActivity(DOG_Activity_Roaming);
    switchOnDanger();
    detectAndGrab();
}

void DOGController::Update_Roaming()
{
    detectAndGrab();
    switchOnDanger();
}

void DOGController::Update_Playing()
{
    switchOnDanger();
    const Actor* master = getMasterActor();
    if (master == nullptr || m_actor == nullptr)
        return;
    if (!m_hasItemInMouth)
    {
        if (m_activityTime > 10.0f || (isMasterFast() && isMasterFar(master)))
            SetActivity(DOG_Activity_Roaming);
    }
    else if (m_currentAction == &m_actionWait && isMasterFast() &&
             std::fabs(master->get2DPos().x - m_actor->get2DPos().x) > 5.0f)
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Digging()
{
    const Actor* master = getMasterActor();
    if (master == nullptr || m_actor == nullptr)
        return;
    switchOnDanger();
    if (m_acceptsOrders && isMasterFast() && isMasterFar(master) && master->isFlipped() != m_actor->isFlipped() &&
        m_currentAction != &m_actionDoAction && currentAnim() != StringID("DIG"))
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_BeCaress()
{
    const Actor* master = getMasterActor();
    if (master == nullptr)
        return;
    if (m_activityTimeLimit != 0.0f && m_activityTime > m_activityTimeLimit)
    {
        m_activityTimeLimit = 0.0f;
        SetActivity(DOG_Activity_Roaming);
    }
    if (m_activityTime > 8.0f)
        SetActivity(DOG_Activity_Roaming);
    if (isMasterFast() && isMasterFar(master))
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Slave()
{
    if (m_currentAction == &m_actionSlave)
        return;
    const LKF_InteractiveGenComponent* slave = interactiveOf(m_slaveTarget.getActor());
    if (slave != nullptr && slave->getItemType() == 22 &&
        slave->getStatus() == LKF_InteractiveGenComponent::Status_Taken)
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Obey()
{
    InputAdapter* input = InputAdapter::getptr();
    if (input != nullptr && !input->isGamePadConnected() &&
        mainControllerPadType() == InputAdapter::TouchScreenPadType && m_currentState == &m_stateWaitOrder &&
        m_stateWaitOrder.m_phase <= 2 && m_activityTime > 5.0f)
        SetActivity(DOG_Activity_Roaming);
    Actor* obeyTarget = m_obeyTarget.getActor();
    detectAndGrab(obeyTarget);
    if (obeyTarget != nullptr && m_actor != nullptr && m_obeyTarget == m_master &&
        !isBoxOnScreen(m_actor->get2DPos(), 0.5f, m_actor->getDepth(), 0.0f))
        SetActivity(DOG_Activity_Roaming);
    const LKF_InteractiveGenComponent* target = interactiveOf(obeyTarget);
    if (target != nullptr && target->getStatus() == LKF_InteractiveGenComponent::Status_Taken)
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Grabbing()
{
    if (m_animComponent != nullptr && currentAnim() == StringID("GRAB_ITEM") && m_animComponent->isAnimToPlayFinished())
        SetActivity(DOG_Activity_Playing);
}

void DOGController::Update_Follow()
{
    const LKF_Tavish* character = m_masterCharacter;
    if (character != nullptr && (character->getCurrentStateId() == TavishState::STATE_DRIVE ||
                                 character->m_stateMachine.m_queuedStateId == TavishState::STATE_DRIVE))
        return;
    if (m_hasItemInMouth)
        SetActivity(DOG_Activity_Playing);
    switchOnDanger();
    if (m_activityTime > 10.0f)
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Disturb(f32 dt)
{
    const u32 shown = AnimLightComponent::Flag_Drawable | AnimLightComponent::Flag_Visible;
    if (m_animComponent != nullptr && (m_animComponent->getAnimFlags() & shown) == shown)
        m_disturbTime = 0.0f;
    else
    {
        m_disturbTime += dt;
        if (m_disturbTime > 3.0f)
            SetActivity(DOG_Activity_Roaming);
    }
    const Actor* disturbed = m_ldTarget.getActor();
    const Wendle* wendle = disturbed != nullptr ? disturbed->GetComponent<Wendle>() : nullptr;
    if (disturbed == nullptr || (wendle != nullptr && wendle->isDone()))
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Flee()
{
    const Actor* master = getMasterActor();
    const Actor* danger = m_dangerSource.getActor();
    if (master != nullptr && m_actor != nullptr && isMasterFast() && isMasterFar(master))
    {
        const f32 dogX = m_actor->get2DPos().x;
        const f32 masterSide = master->get2DPos().x - dogX;
        const f32 dangerSide = m_dangerPos.x - dogX;
        if (masterSide * dangerSide < 0.0f)
            SetActivity(DOG_Activity_Roaming);
    }
    if (danger == nullptr)
        SetActivity(DOG_Activity_Roaming);
    if (m_currentState == &m_stateFlee && currentStateDone())
        SetActivity(DOG_Activity_Roaming);
    const LKF_Grenade* grenade = danger != nullptr ? danger->GetComponent<LKF_Grenade>() : nullptr;
    if (grenade != nullptr && grenade->hasExploded())
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_ConfrontGuard()
{
    const Actor* master = getMasterActor();
    if (master == nullptr)
        return;
    const Actor* guard = m_confrontTarget.getActor();
    const LKF_InteractiveGenComponent* interactive = interactiveOf(guard);
    if (guard == nullptr || (isMasterFast() && isMasterFar(master)) || interactive == nullptr ||
        interactive->getStatus() == LKF_InteractiveGenComponent::Status_Taken || currentStateDone())
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Danger()
{
    if (m_activityTime > 2.0f && currentStateDone())
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_GoThere()
{
    const Actor* master = getMasterActor();
    if (master == nullptr || m_actor == nullptr)
        return;
    detectAndGrab();
    if (!m_acceptsOrders)
        return;
    if (IsTargetPositonReached())
    {
        const Vec2d masterPos = master->get2DPos();
        const Vec2d dogPos = m_actor->get2DPos();
        if (std::fabs(m_goThereOffset.x) <= 0.01f && std::fabs(m_goThereOffset.y) <= 0.01f)
            m_goThereOffset = masterPos - dogPos;
        const f32 dx = masterPos.x - dogPos.x;
        if (m_goThereOffset.x * dx < 0.0f || std::fabs(m_goThereOffset.x - dx) > m_followDistance)
            SetActivity(DOG_Activity_Roaming);
    }
    else
        m_activityTime = 0.0f;
    switchOnDanger();
}

void DOGController::Update_ICannot()
{
    if (m_currentState == &m_stateDoAction && currentStateDone())
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_WaitingInitMap()
{
    const Actor* master = getMasterActor();
    if (master == nullptr)
        return;
    if (m_activityTime > 5.0f)
        SetActivity(DOG_Activity_Roaming);
    if (isMasterFast() && isMasterFar(master))
        SetActivity(DOG_Activity_Roaming);
}

void DOGController::Update_Pulling()
{
    if (m_currentState == &m_statePull && currentStateDone())
        SetActivity(DOG_Activity_Waiting);
}
} // namespace ZOR
