#include "LKF/Player/Tavish/LKF_Tavish.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Player/Tavish/SubStates/DigState.h"
#include "LKF/Player/Tavish/SubStates/GoDepthState.h"
#include "LKF/Player/Tavish/SubStates/LadderState.h"
#include "LKF/Player/Tavish/SubStates/MineState.h"
#include "LKF/Player/Tavish/SubStates/PushPullState.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/FluidSimulation/QD2_SoftCollisionSimulationFluid.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/StateMachine/BasicState.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
// Events heard on the character's own actor.
const u32 k_actorEvents[] = {
    LKF_EventViensIci::GetClassCRCStatic(),
    LKF_EventInteract::GetClassCRCStatic(),
    LKF_EventHit::GetClassCRCStatic(),
    EventTeleport::GetClassCRCStatic(),
    LKF_EventTeleportDog::GetClassCRCStatic(),
    AnimGameplayEvent::GetClassCRCStatic(),
    LKF_EventLaunchExotic::GetClassCRCStatic(),
    PunchStim::GetClassCRCStatic(),
    LKF_ActivateDigColision::GetClassCRCStatic(),
    LKF_EventStateChange::GetClassCRCStatic(),
    EventHidePlayers::GetClassCRCStatic(),
    LKF_EventHidePlayer::GetClassCRCStatic(),
    LKF_EventHighlightPlayer::GetClassCRCStatic(),
    EventNoHit::GetClassCRCStatic(),
    LKF_EventMPCFlag::GetClassCRCStatic(),
    LKF_EventLockAndPlayAnimPlayer::GetClassCRCStatic(),
    LKF_EventLockPlayers::GetClassCRCStatic(),
    EventGeneric::GetClassCRCStatic(),
    LKF_EventDestroyBindedActorOnPlayer::GetClassCRCStatic(),
    LKF_EventDropItem::GetClassCRCStatic(),
};

// Events heard through the global event manager.
const u32 k_globalEvents[] = {
    LKF_EventFlare_EffectLightStatus::GetClassCRCStatic(),
    LKF_EventLockAndPlayAnimPlayer::GetClassCRCStatic(),
    LKF_EventLockPlayers::GetClassCRCStatic(),
    LKF_EventGameOver::GetClassCRCStatic(),
    LKF_EventDestroyBindedActorOnPlayer::GetClassCRCStatic(),
    LKF_EventWikiTouch::GetClassCRCStatic(),
    LKF_EventClueTouch::GetClassCRCStatic(),
    LKF_EventChangeCharacterFaction::GetClassCRCStatic(),
    LKF_EventLaunchCelebration::GetClassCRCStatic(),
    LKF_EventActivateGamePad::GetClassCRCStatic(),
    classIdOf("LKF_EventPauseSequence"),
};

// Seconds under a fluid surface after which the character drowns.
constexpr f32 k_drownDelay = 0.2f;
// How far below the detector box's top a fluid surface must lie to drown.
constexpr f32 k_drownDepth = 0.6f;
// Share of the way the smoothed target moves towards the walk target per
// update.
constexpr f32 k_targetSmoothing = 0.3f;
// Interactive item type of a ladder.
constexpr u32 k_ladderItemType = 9;

EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

bool isAlive(const Actor* actor)
{
    return actor != nullptr && !actor->hasStatus(Pickable::Status_DestructionRequested);
}

void requestDestructionOf(const ActorRef& ref)
{
    if (Actor* actor = ref.getActor(); isAlive(actor))
        actor->requestDestruction();
}

void hideActor(const ActorRef& ref)
{
    if (Actor* actor = ref.getActor())
    {
        EventShow hide(0.0f, 0.1f);
        actor->onEvent(&hide);
    }
}

// The checkpoint's three-valued render setting, as the animation's mask use.
void setRenderSetting(AnimatedComponent& animation, i32 setting)
{
    if (setting < 0 || setting > 2)
        return;
    GFXPrimitiveParam param = animation.getGFXPrimitiveParam();
    param.m_maskUsage = static_cast<GFXPrimitiveParam::MaskUsage>(setting);
    animation.setGFXPrimitiveParam(param);
}

void disableIKTargets(BasicIKComponent* ik)
{
    if (ik == nullptr)
        return;
    for (BasicIKComponent::TargetIK& target : ik->getTargets())
        target.enabled = false;
}
} // namespace

LKF_Tavish::LKF_Tavish()
    : m_ladderState(new LadderState(this)), m_mineState(new MineState(this)), m_pushPullState(new PushPullState(this)),
      m_digState(new DigState(this)), m_goDepthState(new GoDepthState(this))
{
}

LKF_Tavish::~LKF_Tavish()
{
    unregisterGlobalEvents();
    delete m_ladderState;
    delete m_mineState;
    delete m_pushPullState;
    delete m_digState;
    delete m_goDepthState;
}

void LKF_Tavish::unregisterGlobalEvents()
{
    if (!m_globalEventsRegistered)
        return;
    if (EventManager* events = eventManager())
    {
        for (u32 classId : k_globalEvents)
            events->unregisterEvent(classId, this);
    }
    m_globalEventsRegistered = false;
}

const LKF_Tavish_Template* LKF_Tavish::getTavishTemplate() const
{
    return getTemplateAs<LKF_Tavish_Template>();
}

// ---- serialisation

void LKF_Tavish::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_MainCharacter");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_MainCharacter");
    serializer->SerializeEnumBegin("characterKind", m_characterKind);
    for (i32 kind = 0; kind < 4; ++kind)
        serializer->SerializeEnumVar(kind, nullptr);
    serializer->SerializeEnumEnd();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
}

void LKF_Tavish::SerializePersistent(CSerializerObject* serializer, u32 flags)
{
    struct Entry
    {
        const char* name;
        ActorRef& ref;
    };
    const Entry entries[] = {{"ItemAtWaist", m_carriedItem},
                             {"HeavyItem", m_heavyItem},
                             {"InteractiveSpawnerBoxRef", m_carriedItemBox},
                             {"HeavyInteractiveSpawnerBoxRef", m_heavyItemBox}};
    for (const Entry& entry : entries)
    {
        if ((flags & ESerializeGroup_Checkpoint) != 0)
            serializer->Serialize(nullptr, static_cast<ObjectRef&>(entry.ref));
        else
            SerializePersistentActorRef(serializer, flags, entry.name, entry.ref, this);
    }
}

// ---- life cycle

void LKF_Tavish::onFinalizeLoad()
{
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    m_swimPolyline = ObjectRef();
    m_bubblesForcedOnScreen.clear();
    m_throwLimits = tpl != nullptr ? tpl->m_throwRange : Vec2d(1.0f, 1.0f);
    m_carriedItemPending = false;
    m_heavyItemPending = false;
    m_carriedItem = ActorRef();
    m_heavyItem = ActorRef();
    m_carriedItemBox = ActorRef();
    m_heavyItemBox = ActorRef();

    if (m_actor == nullptr)
    {
        ZOR_LOG_ERROR("LKF_Tavish: no actor: the character stays inactive");
        m_operational = false;
        setUpdateDisabled(true);
        return;
    }
    m_animComponent = m_actor->GetComponent<AnimatedComponent>();
    m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
    // The interaction detector is the phantom detector that is not the hit
    // detector.
    m_interactionDetector = nullptr;
    for (ActorComponent* component : m_actor->getComponents())
    {
        if (m_interactionDetector == nullptr && component->IsClassCRC(PhantomDetectorComponent::GetClassCRCStatic()) &&
            !component->IsClassCRC(HitPhantomDetectorComponent::GetClassCRCStatic()))
            m_interactionDetector = static_cast<PhantomDetectorComponent*>(component);
    }
    m_hitDetector = m_actor->GetComponent<HitPhantomDetectorComponent>();
    m_soundComponent = m_actor->GetComponent<SoundComponent>();
    m_phantom = m_actor->GetComponent<PhantomComponent>();
    m_ikComponent = m_actor->GetComponent<BasicIKComponent>();
    m_digShape = m_actor->GetComponent<QD2_DigShapeComponent>();
    // The update moves and animates the character every frame: without
    // either component the character cannot run at all.
    m_operational = m_animComponent != nullptr && m_physComponent != nullptr && tpl != nullptr;
    if (!m_operational)
    {
        ZOR_LOG_ERROR("LKF_Tavish: the actor lacks its %s: the character stays inactive",
                      tpl == nullptr               ? "player template"
                      : m_animComponent == nullptr ? "animation component"
                                                   : "physics component");
        setUpdateDisabled(true);
        return;
    }
    // The character's physics runs with the update (whatever stopped it
    // before this load).
    m_physComponent->setUpdateDisabled(false);

    // The character may be the target of other actors' interactions.
    if (LKF_InteractiveGenComponent* own = m_actor->GetComponent<LKF_InteractiveGenComponent>())
    {
        own->setDisplayMode(3);
        own->setTouchButtonOffset(Vec2d(0.0f, 1.8f));
        own->setPadButtonOffset(Vec2d(0.0f, 1.8f));
        own->setThirdButtonOffset(Vec2d(0.0f, 1.8f));
    }

    if (m_phantom != nullptr)
        m_phantom->setShape(StringID(k_phantomShapeId));

    m_stateMachine.initialize(this, &tpl->m_stateMachineTemplate);
    m_stateMachine.m_animComponent = m_animComponent;
    disableIKTargets(m_ikComponent);

    for (u32 classId : k_actorEvents)
        m_actor->registerEvent(classId, this);
    EventManager* events = eventManager();
    if (events != nullptr && !m_globalEventsRegistered)
    {
        for (u32 classId : k_globalEvents)
            events->registerEvent(classId, this);
        m_globalEventsRegistered = true;
    }

    spawnAccompanyingActors(*tpl);
}

void LKF_Tavish::spawnAccompanyingActors(const LKF_Tavish_Template& tpl)
{
    Scene* scene = m_actor->getScene();
    const Vec3d pos = m_actor->getPos();
    auto spawnOne = [&](ActorSpawner& spawner, const Path& path) -> ActorRef
    {
        if (path.isEmpty())
            return ActorRef();
        spawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), path, 1, 1);
        ActorSpawner::Spawn& spawn = spawner.spawnActor(pos, 0.0f, false, scene);
        return spawn.m_actorRef;
    };
    m_aimDots.clear();
    if (!tpl.m_aimDotPath.isEmpty())
    {
        m_aimDotSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), tpl.m_aimDotPath, 1, 1);
        for (u32 i = 0; i < k_aimDotCount; ++i)
            m_aimDots.push_back(m_aimDotSpawner.spawnActor(pos, 0.0f, false, scene).m_actorRef);
    }
    const Path* bubblePaths[k_bubbleCount] = {&tpl.m_bubbleButtonPath, &tpl.m_bubble2Path,    &tpl.m_bubble3Path,
                                              &tpl.m_bubbleAbovePath,  &tpl.m_bubbleIconPath, &tpl.m_bubble6Path};
    for (u32 i = 0; i < k_bubbleCount; ++i)
        m_bubbles[i] = spawnOne(m_bubbleSpawners[i], *bubblePaths[i]);
    m_celebrationActor = spawnOne(m_celebrationSpawner, tpl.m_celebrationPath);
}

void LKF_Tavish::onBecomeActive()
{
    if (!m_operational)
        return;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    LKF_MainCharacter::onBecomeActive();
    if (ZInputManager* input = ZInputManager::getptr())
        input->AddListener(this, ZInputManager::Category_Gameplay);

    m_flareActive = false;
    m_slideValue = k_brakingRate;
    m_flareTime = 0.0f;
    m_cameraManagerId = 1;
    m_touchOnCharacter = false;
    m_pendingKind = 0;
    m_dogOrderTargetKind = 0;
    m_dogOrderMode = 0;
    m_dogOrderTime = 0.0f;
    m_autoReach = false;
    m_padTapFlag = false;
    m_feedbackEnabled = true;
    m_ownInteractiveOff = false;
    m_ownInteractiveOffRequest = false;

    if (m_animComponent != nullptr)
    {
        GFXPrimitiveParam param = m_animComponent->getGFXPrimitiveParam();
        param.m_colorFactor = m_savedBaseColor;
        m_animComponent->setGFXPrimitiveParam(param);
    }
    m_colorFadeProgress = 0.0f;
    setHidden(false);
    m_hideCount = 0;
    m_stealthCount = 0;
    m_playWithDogTaps = 0.0f;
    m_playWithDogTapFlag = false;

    m_walkTarget = Vec2d(0.0f, 0.0f);
    m_smoothedTarget = Vec2d(0.0f, 0.0f);
    m_moveMode = 0;
    m_curSlowSpeed = tpl->m_slowSpeed;

    CameraControllerManager::registerSubject(m_cameraManagerId, m_actor->getRef(), 0.0f, true, true, false, true);

    m_carriedInHand = false;
    m_wantedTarget = ActorRef();
    m_wantedDirection = 0;
    m_digSwipe = false;
    m_touchHeld = true;
    m_lockedAnim = 0xFFFFFFFFu;
    m_moveAnimOneShot = false;
    m_uTurnNeeded = false;
    m_uTurnAtTarget = false;

    resetPhysics();
    m_moveMode = 0;
    m_climbHigh = 1.8f;
    m_climbLow = 1.2f;
    sendDigDisable();

    m_targetReachedFlag = false;
    m_actionLock = false;
    m_carriedInHand = m_carriedItem.isValid() || m_heavyItem.isValid();
    m_deathKind = 1;
    m_drownTime = 0.0f;

    m_snapBone = m_animComponent->getBoneIndex(StringID("B_SNAP_ITEM"));
    m_waistBone = m_animComponent->getBoneIndex(StringID(0x0CC36FABu));
    m_headBone = m_animComponent->getBoneIndex(StringID("B_Head"));
    m_templateBone = tpl->m_boneName.isValid() ? m_animComponent->getBoneIndex(tpl->m_boneName) : -1;

    displayHUDBalistic(false);
    m_stepHeightMax = 1.15f;
    m_stepHeightTolerance = 0.2f;
    m_stepNearDistance = 0.5f;
    m_stepFarDistance = 0.8f;
    disableIKTargets(m_ikComponent);

    hideBubbles();
    m_actor->unbindFromParent();
    if (getCurrentStateId() != TavishState::STATE_LOCKED)
        m_physComponent->setDisabled(false);
    m_ladderTopLimit = 1.84f;
    m_ladderBottomLimit = 0.2f;

    // An item handed over by the previous character is taken at the next
    // update.
    if (LKF_GameManager* manager = LKF_GameManager::getInstance();
        manager != nullptr && manager->getItemToForce().isValid())
    {
        m_carriedItem = manager->getItemToForce();
        m_carriedItemPending = true;
        m_carriedInHand = false;
        manager->clearItemToForce();
    }

    playSoundEvent(k_soundDefaultState);
    if (getCurrentStateId() != TavishState::STATE_LOCKED)
        changeStateWithExit(TavishState::STATE_IDLE);
    if (GameManager* manager = GameManager::s_instance)
    {
        if (Actor* checkpoint = manager->getCurrentCheckpoint())
            onCheckpointReached(checkpoint, false);
    }
    m_aimHoldCount = 0;
    m_aimTick = 3;
    m_aimTickTime = 0.0f;
}

void LKF_Tavish::onBecomeInactive()
{
    LKF_MainCharacter::onBecomeInactive();
    if (m_actor != nullptr)
    {
        CameraControllerManager::unregisterSubject(m_cameraManagerId, m_actor->getRef());
        if (ZInputManager* input = ZInputManager::getptr())
            input->RemoveListener(this);
    }
    setInteractiveStatus(m_interactionActor, 0);
    setWantedTarget(ActorRef());
    clearFeedbacks(true);
    m_forcedBubbleNearest = ActorRef();
    m_forcedBubbleRight = ActorRef();
    m_forcedBubbleLeft = ActorRef();
}

void LKF_Tavish::onCheckpointLoaded()
{
    if (!m_operational)
        return;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    m_cameraManagerId = 1;
    m_lockAllowsMenus = false;
    m_touchOnCharacter = false;
    m_tapFlag = false;
    m_padTapFlag = false;
    m_carriedItemPending = false;
    m_heavyItemPending = false;
    m_pendingKind = 0;
    m_dogOrderTargetKind = 0;
    m_autoReach = false;
    m_padStickUsed = false;
    m_feedbackEnabled = true;
    m_padMoveCount = 0;
    m_climbableActor = ActorRef();

    m_digGround = false;
    m_savedDepth = k_noSavedDepth;
    if (m_phantom != nullptr)
        m_phantom->setShape(StringID(k_phantomShapeId));
    m_crushActor = nullptr;
    m_crushLastPos = Vec2d(0.0f, 0.0f);
    m_crushMoveCount = 0;

    m_walkTarget = Vec2d(0.0f, 0.0f);
    m_smoothedTarget = Vec2d(0.0f, 0.0f);
    m_physSpeedMemory = Vec2d(0.0f, 0.0f);
    m_moveMode = 3;
    m_curSlowSpeed = tpl->m_slowSpeed;
    CameraControllerManager::registerSubject(m_cameraManagerId, m_actor->getRef(), 0.0f, true, true, false, true);
    m_carriedInHand = false;

    itemOnCheckpointLoaded(m_carriedItem, m_carriedItemBox);
    itemOnCheckpointLoaded(m_heavyItem, m_heavyItemBox);
    resetTarget();
    m_digSwipe = false;
    m_wantedDirection = 0;
    m_moveAnimOneShot = false;
    m_uTurnNeeded = false;
    m_uTurnAtTarget = false;
    m_lockedAnim = 0xFFFFFFFFu;

    resetPhysics();
    m_moveMode = 0;
    sendDigDisable();

    displayHUDBalistic(false);
    displayHUDBalistic(false);
    m_fluids.clear();
    m_padUpRequest = false;
    m_padAction = 0;
    m_noHit = false;
    m_deathKind = 1;
    m_drownTime = 0.0f;
    m_deathMarker = false;
    m_restoreTriggered = false;
    m_deathDelay = 0.0f;
    disableIKTargets(m_ikComponent);

    hideBubbles();
    m_actor->unbindFromParent();
    m_physComponent->setDisabled(true);
    m_physComponent->setDisabled(false);
    m_physComponent->restoreGravityMultiplier();
    m_physComponent->m_speedMultiplier = Vec2d(1.0f, 1.0f);
    m_ladderTopLimit = 1.84f;
    m_ladderBottomLimit = 0.2f;

    m_animComponent->clearPatchChange();
    m_animComponent->setTimeScale(1.0f);
    GFXPrimitiveParam param = m_animComponent->getGFXPrimitiveParam();
    param.m_colorFactor = m_savedBaseColor;
    m_animComponent->setGFXPrimitiveParam(param);
    m_hideCount = 0;
    m_stealthCount = 0;
    m_colorFades.clear();
    m_savedBaseColor = m_animComponent->getGFXPrimitiveParam().m_colorFactor;
    m_shellShadows.clear();

    playSoundEvent(k_soundDefaultState);
    changeStateWithExit(TavishState::STATE_IDLE);
    if (GameManager* manager = GameManager::s_instance)
    {
        if (Actor* checkpoint = manager->getCurrentCheckpoint())
        {
            onCheckpointReached(checkpoint, true);
            if (checkpoint->isFlipped() != m_actor->isFlipped())
                m_actor->setIsFlipped(checkpoint->isFlipped());
        }
    }
    for (const s_ColorFadeRequest& request : m_colorFades)
    {
        if (request.requester == 3)
        {
            colorFade_RemoveRequest(3);
            break;
        }
    }
}

void LKF_Tavish::onPersistentLoaded()
{
    LKF_MainCharacter::onPersistentLoaded();
    if (!m_operational || getCurrentStateId() == TavishState::STATE_DRIVE)
        return;
    GameManager* manager = GameManager::s_instance;
    Actor* checkpoint = manager != nullptr ? manager->getCurrentCheckpoint() : nullptr;
    LinkComponent* links = checkpoint != nullptr ? checkpoint->GetComponent<LinkComponent>() : nullptr;
    Pickable* linked = links != nullptr && !links->getChildren().empty()
                           ? links->getChildObject(links->getChildren()[0].m_path)
                           : nullptr;
    Actor* vehicle = IRTTIObject::SafeDynamicCast<Actor>(linked, Actor::GetClassCRCStatic());
    if (vehicle == nullptr || vehicle->getRef() == m_interactionActor)
        return;
    m_interactionActor = vehicle->getRef();
    enterDrive();
}

void LKF_Tavish::onStartDestroy(bool)
{
    for (ActorSpawner& spawner : m_bubbleSpawners)
        spawner.clear();
    m_aimDotSpawner.clear();
    m_celebrationSpawner.clear();
    for (const ActorRef& bubble : m_bubbles)
        requestDestructionOf(bubble);
    for (const ActorRef& dot : m_aimDots)
        requestDestructionOf(dot);
    requestDestructionOf(m_celebrationActor);
    unregisterGlobalEvents();
    requestDestructionOf(m_checkpointActor);
    requestDestructionOf(m_checkpointItem);
    if (m_actor != nullptr)
        m_actor->unbindFromParent();
}

// ---- helpers of the life cycle

void LKF_Tavish::resetPhysics()
{
    m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    setCollisionFilter(k_collisionFilter);
    m_physComponent->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled, false);
}

void LKF_Tavish::sendDigDisable()
{
    QD2_EventDigEnable dig;
    dig.setEnable(false);
    dig.setRadius(-1.0f);
    m_actor->onEvent(&dig);
}

void LKF_Tavish::hideBubbles()
{
    for (const ActorRef& bubble : m_bubbles)
        hideActor(bubble);
}

void LKF_Tavish::playSoundEvent(const char* guid)
{
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    if (audio != nullptr && m_actor != nullptr)
        audio->helper_play(StringID(guid), m_actor->getRef());
}

void LKF_Tavish::setCollisionFilter(u32 filter)
{
    if (m_physComponent != nullptr)
        m_physComponent->m_collisionFilter = filter;
    if (m_animComponent != nullptr)
        m_animComponent->setMatchingFilter(filter);
}

void LKF_Tavish::pointHitDetectorAtBone()
{
    Vec2d bone;
    if (m_hitDetector == nullptr || m_actor == nullptr || !getBoneTransform(m_templateBone, bone, nullptr))
        return;
    m_hitDetector->setDirection(bone - m_actor->get2DPos());
}

i32 LKF_Tavish::mainControllerPadType()
{
    const GameManager* manager = GameManager::s_instance;
    const InputAdapter* input = InputAdapter::getptr();
    return manager != nullptr && input != nullptr ? input->getPadType(manager->getMainPlayerControllerId()) : -1;
}

bool LKF_Tavish::playsWithAnotherDevice()
{
    const i32 padType = mainControllerPadType();
    return padType >= 0 && padType != InputAdapter::TouchScreenPadType;
}

void LKF_Tavish::setInteractiveStatus(const ActorRef& target, u32 status)
{
    if (LKF_InteractiveGenComponent* interactive = interactiveOf(target))
        interactive->setStatus(status);
}

// ---- frame update

void LKF_Tavish::Update(f32 dt)
{
    if (!m_operational)
        return;
    const LKF_Tavish_Template* tpl = getTavishTemplate();
    const Vec2d pos = m_actor->get2DPos();

    m_goDepthState->outOfStateUpdate(dt);

    if (View::m_mainView != nullptr)
        m_touchWorldPos = TouchData::getWorldPos(m_touchScreenPos, m_actor->getDepth());

    GameManager* manager = GameManager::s_instance;
    if (manager != nullptr && manager->isPaused() && getCurrentStateId() != TavishState::STATE_IDLE)
        changeStateWithExit(TavishState::STATE_IDLE);

    LKF_MainCharacter::Update(dt);

    updateTouchHold(dt, *tpl, pos);

    const Vec2d goal = m_walkTarget == Vec2d(0.0f, 0.0f) ? pos : m_walkTarget;
    m_smoothedTarget += (goal - m_smoothedTarget) * k_targetSmoothing;

    if (checkDeathConditions(dt))
        changeStateWithExit(TavishState::STATE_DEAD);

    if (m_leverRepairRequest)
    {
        m_leverRepairRequest = false;
        repairInteractionLever();
    }

    m_ownInteractiveOffRequest = false;
    StateMachine_UpdateTransition(dt);
    StateMachine_UpdateStates(dt);
    updateOwnInteractive();

    const u32 state = getCurrentStateId();
    if (state == TavishState::STATE_IDLE || state == TavishState::STATE_MOVE)
    {
        ActorRef padBest;
        bool dropAllowed = true;
        findBestInteraction(m_feedbackEnabled, padBest, dropAllowed, false);
    }

    Scene* scene = m_actor->getScene();
    m_aimDotSpawner.update(scene);
    for (ActorSpawner& spawner : m_bubbleSpawners)
        spawner.update(scene);
    m_celebrationSpawner.update(scene);

    if (m_carriedItem.isValid())
    {
        if (m_carriedInHand)
            updateItemInHand(dt);
        else
            updateItemAtWaist(dt);
    }
    if (m_heavyItem.isValid() && !updateItemHeavy())
    {
        m_heavyItem = ActorRef();
        m_moveMode = 3;
    }
    if (Actor* box = m_carriedItemBox.getActor())
        displayFeedback(box, false);
    updateItemSpawned(m_carriedItemPending, m_carriedItem, m_carriedItemBox);
    updateItemSpawned(m_heavyItemPending, m_heavyItem, m_heavyItemBox);

    if (m_dogOrderMode != 0)
        m_dogOrderTime += dt;
    updateWarningFlare(dt);

    m_tapFlag = false;
    m_touchBegan = false;
    m_swipeFlag = false;
    m_padStickUsed = false;

    m_ignoredTime = m_ignoredTime > dt ? m_ignoredTime - dt : 0.0f;
    if (m_ignoredTime == 0.0f)
        m_ignoredActor = ActorRef();

    if (getCurrentStateId() != TavishState::STATE_LOCKED)
        placeSoundListener(*tpl);

    m_lastPos = m_actor->get2DPos();
    updateGMat();
    ShellsShadowing_Update();
    ColorFade_Update(dt);

    const u32 animSet = m_animComponent->getLastAnimSet().getId();
    if (animSet != m_lastAnimSet)
    {
        m_moveAnimOneShot = false;
        m_lastAnimSet = animSet;
    }

    updateFeedback(dt);
    updateBubblesForcedOnScreen();
    updateWaterRegion();

    bindCheckpointActor();
    m_wantedDirection = 0;
}

void LKF_Tavish::updateTouchHold(f32 dt, const LKF_Tavish_Template& tpl, const Vec2d& pos)
{
    if (m_touchHoldTime < 0.0f)
        return;
    m_touchHoldTime += dt;
    if (m_touchHoldTime <= tpl.m_tapDelay)
        return;
    const bool carrying = m_carriedItem.isValid() || m_heavyItem.isValid();
    if (!(m_touchOnCharacter && carrying) && !m_interactionActor.isValid())
    {
        m_walkTarget = Vec2d(m_touchWorldPos.x, m_touchWorldPos.y);
        m_tapTarget = ActorRef();
    }
    m_swipeDelta = Vec2d(0.0f, 0.0f);
    if (getCurrentStateId() == TavishState::STATE_USE && m_wantedDirection == 0 && isLadder(m_interactionActor))
    {
        m_walkTarget = Vec2d(m_touchWorldPos.x, m_touchWorldPos.y);
        if (m_touchWorldPos.y > pos.y + 0.5f)
            m_wantedDirection = TavishDirection::Up;
        else if (m_touchWorldPos.y < pos.y - 0.5f)
            m_wantedDirection = TavishDirection::Down;
    }
    m_touchHeld = true;
}

bool LKF_Tavish::isInStateOrWithin(u32 stateId) const
{
    for (const BasicState* state = m_stateMachine.m_currentState; state != nullptr; state = state->m_parent)
        if (state->m_id == stateId)
            return true;
    return false;
}

bool LKF_Tavish::isLadder(const ActorRef& target) const
{
    const LKF_InteractiveGenComponent* interactive = interactiveOf(target);
    return interactive != nullptr && interactive->getItemType() == k_ladderItemType;
}

void LKF_Tavish::repairInteractionLever()
{
    Actor* target = m_interactionActor.getActor();
    if (target == nullptr)
        return;
    if (LKF_Wheel* wheel = target->GetComponent<LKF_Wheel>())
    {
        wheel->clearRotating();
        if (AnimatedComponent* animation = target->GetComponent<AnimatedComponent>())
            animation->setAnim(StringID(wheel->isOn() ? "ON" : "OFF"));
    }
    if (LKF_Lever* lever = target->GetComponent<LKF_Lever>())
    {
        lever->RepairLever(m_carriedItem);
        dropItem(m_carriedItem, 1, true);
    }
}

void LKF_Tavish::updateOwnInteractive()
{
    LKF_InteractiveGenComponent* own = m_actor->GetComponent<LKF_InteractiveGenComponent>();
    if (own == nullptr)
        return;
    if (m_ownInteractiveOffRequest && own->isActive())
        own->setActive(false);
    else if (!m_ownInteractiveOffRequest && !own->isActive())
        own->setActive(true);
    m_ownInteractiveOff = !own->isActive();
}

LKF_InteractiveGenComponent* LKF_Tavish::interactiveOf(const ActorRef& target)
{
    return LKF_InteractiveGenComponent::of(target);
}

void LKF_Tavish::placeSoundListener(const LKF_Tavish_Template& tpl)
{
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
    if (audio == nullptr || cameras == nullptr)
        return;
    const Vec3d& camera = cameras->getCameraData().m_position;
    audio->setListenerPosition(Vec3d(camera.x, camera.y, m_actor->getDepth() + tpl.m_listenerDepthOffset), 0);
}

void LKF_Tavish::bindCheckpointActor()
{
    if (m_checkpointActorBound)
        return;
    Actor* accessory = m_checkpointActor.getActor();
    if (accessory == nullptr || accessory->hasStatus(Pickable::Status_Loading))
        return;
    accessory->createParentBind(true, m_actor, Bind::Type(0), m_checkpointActorBone, true, true, false, false);
    m_checkpointActorBound = true;
}

void LKF_Tavish::changeStateWithExit(u32 stateId)
{
    onExitState();
    m_stateMachine.changeState(stateId);
}

bool LKF_Tavish::checkDeathConditions(f32 dt)
{
    if (getCurrentStateId() == TavishState::STATE_DEAD || m_interactionDetector == nullptr)
        return false;
    AABB box;
    m_interactionDetector->getLocalAABB(box);
    const Vec2d pos = m_actor->get2DPos();
    const Vec2d min = box.getMin() + pos;
    const Vec2d max = box.getMax() + pos;
    for (QD2_SoftCollisionSimulationFluid* fluid : m_fluids)
    {
        if (fluid == nullptr)
            continue;
        const Vec2d surface = fluid->getAverageSurfacePointOnSpecificZone(min, max, 1.0f, 20, 0);
        if (surface.y > max.y - k_drownDepth)
        {
            m_deathKind = 2;
            m_drownTime += dt;
            return m_drownTime > k_drownDelay;
        }
    }
    return false;
}

bool LKF_Tavish::listFluid(Actor* character, QD2_SoftCollisionSimulationFluid* fluid)
{
    LKF_Tavish* tavish = character != nullptr ? character->GetComponent<LKF_Tavish>() : nullptr;
    if (tavish == nullptr || fluid == nullptr)
        return false;
    for (QD2_SoftCollisionSimulationFluid* listed : tavish->m_fluids)
        if (listed == fluid)
            return true;
    tavish->m_fluids.push_back(fluid);
    return true;
}

void LKF_Tavish::unlistFluid(Actor* character, QD2_SoftCollisionSimulationFluid* fluid)
{
    LKF_Tavish* tavish = character != nullptr ? character->GetComponent<LKF_Tavish>() : nullptr;
    if (tavish == nullptr)
        return;
    for (u32 i = tavish->m_fluids.size(); i-- > 0;)
        if (tavish->m_fluids[i] == fluid)
            tavish->m_fluids.erase(tavish->m_fluids.begin() + i);
}

void LKF_Tavish::teleportTo(const Vec3d& pos)
{
    if (m_physComponent == nullptr)
        return;
    m_physComponent->setDisabled(true);
    m_actor->setPos(pos);
    m_physComponent->setDisabled(false);
    resetTarget();
    m_walkTarget = Vec2d(0.0f, 0.0f);
    changeStateWithExit(TavishState::STATE_IDLE);
}

// ---- checkpoints

void LKF_Tavish::onCheckpointReached(Actor* checkpoint, bool)
{
    CheckpointComponent* component = checkpoint != nullptr ? checkpoint->GetComponent<CheckpointComponent>() : nullptr;
    if (component == nullptr || m_actor == nullptr)
        return;
    if (Event* flags = component->getOrCreateReachFlags())
        m_actor->onEvent(flags);

    if (LKF_GameManager* manager = LKF_GameManager::getInstance(); manager != nullptr && manager->getDog() != nullptr)
        applyDogCheckpointSettings(*manager->getDog(), *component);
    if (m_animComponent != nullptr)
        setRenderSetting(*m_animComponent, component->getCharacterRenderSetting());

    // The accessory the checkpoint binds to the character.
    const Path& accessoryPath = component->getBoundActorPath();
    if (accessoryPath.isEmpty())
    {
        requestDestructionOf(m_checkpointActor);
        m_checkpointActor = ActorRef();
        m_checkpointActorPath = Path();
    }
    else
    {
        if (m_checkpointActor.getActor() != nullptr && !(m_checkpointActorPath == accessoryPath))
        {
            requestDestructionOf(m_checkpointActor);
            m_checkpointActor = ActorRef();
        }
        if (m_checkpointActor.getActor() == nullptr)
        {
            m_checkpointActor = spawnActorFromCheckpoint(accessoryPath);
            if (Actor* accessory = m_checkpointActor.getActor())
                accessory->setPos(m_actor->getPos());
            m_checkpointActorPath = accessoryPath;
            m_checkpointActorBone = component->getBoundActorFollowsFlip() ? 1 : 0;
            m_checkpointActorBound = false;
        }
    }

    // The item the checkpoint puts in the character's hand.
    const Path& itemPath = component->getHeldItemPath();
    if (itemPath.isEmpty())
        return;
    if (m_checkpointItem.getActor() != nullptr && !(m_checkpointItemPath == itemPath))
    {
        requestDestructionOf(m_checkpointItem);
        m_checkpointItem = ActorRef();
    }
    if (m_carriedItem.isValid() && m_carriedItem != m_checkpointItem)
        dropItem(m_carriedItem, 0, true);
    if (m_checkpointItem.getActor() == nullptr)
    {
        m_checkpointItem = spawnActorFromCheckpoint(itemPath);
        if (m_checkpointItem.isValid())
        {
            m_interactionActor = m_checkpointItem;
            // The item's path goes to its own field: written over the
            // accessory's, the next checkpoint would take the accessory for
            // another one and spawn it again.
            m_checkpointItemPath = itemPath;
            m_carriedItemPending = true;
        }
    }
}

void LKF_Tavish::applyDogCheckpointSettings(Actor& dog, const CheckpointComponent& checkpoint)
{
    if (DOGController* controller = dog.GetComponent<DOGController>())
        controller->PutMask(checkpoint.getGasMask());
    if (AnimatedComponent* dogAnim = dog.GetComponent<AnimatedComponent>())
        setRenderSetting(*dogAnim, checkpoint.getDogRenderSetting());
}

ActorRef LKF_Tavish::spawnActorFromCheckpoint(const Path& path)
{
    WorldManager* worlds = WorldManager::getptr();
    if (path.isEmpty() || worlds == nullptr || m_actor == nullptr)
        return ActorRef();
    SpawnActorInfo request;
    request.position = m_actor->getPos();
    if (Scene* scene = m_actor->getScene())
        request.scene = scene->getRef();
    request.setFlag(SpawnActorInfo::Flag_Async, false);
    Actor* spawned = nullptr;
    if (path.getExtension() == String8("tsc"))
    {
        request.subScenePath = path;
        spawned = worlds->spawnSubsceneActor(request, false);
    }
    else
    {
        request.path = path;
        spawned = worlds->spawnActor(request);
    }
    return spawned != nullptr ? spawned->getRef() : ActorRef();
}

void LKF_Tavish::itemOnCheckpointLoaded(ActorRef& item, ActorRef& box)
{
    if (Actor* actor = item.getActor(); isAlive(actor))
    {
        setInteractiveStatus(item, 1);
        if (PhysComponent* phys = actor->GetComponent<PhysComponent>())
            phys->onCheckpointLoaded();
        return;
    }
    if (box.getActor() != nullptr)
    {
        askToSpawnNewItem(box, true);
        setInteractiveStatus(box, 0);
        return;
    }
    item = ActorRef();
    box = ActorRef();
}

// ---- the item handed over by the game manager

void LKF_Tavish::forceItemRef(const ActorRef& item, bool inHand)
{
    if (m_carriedInHand && m_carriedItem.isValid())
        dropItem(m_carriedItem, 0, true);
    if (item.isValid())
    {
        m_carriedItem = item;
        m_carriedItemPending = true;
        setInteractiveStatus(item, 1);
    }
    m_carriedInHand = inHand;
}
} // namespace ZOR
