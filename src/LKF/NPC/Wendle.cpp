// The guard's data, life cycle, configured events, torch, senses and event
// reactions. Its update and states are in Wendle_States.cpp, its roaming in
// Wendle_Roaming.cpp.

#include "LKF/NPC/Wendle.h"

#include <cmath>

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/ThrowableAndBreakable.h"
#include "LKF/GPE/Torchlight.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_TavishStates.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/log/Log.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/AnimatedWithSubstitionTemplatesComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/CollisionEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Drc/TouchScreenInputComponent.h"
#include "gameplay/Components/Environment/PointsCollisionComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
using namespace WendleState;

constexpr u32 WendleDefaultRoamingTag = 0xF58EAE5Cu; // ROAMINGLIMIT
constexpr u32 WendleTagDeath = 0x7FB201E3u;
constexpr u32 WendleBoneTorch = 0x5B2554C6u;
constexpr u32 WendleBoneSight = 0x15CB925Fu;
constexpr u32 WendleMarkerStrike = 0x772ED38Eu;
constexpr u32 WendleMarkerPushDog = 0xED62B109u;
constexpr u32 WendleSignalFadeOut = 0xEFBB99D7u;
constexpr u32 WendleSignalAppear = 0x75BACA2Eu;
// The filter of the guard's line-of-sight rays and movement, and of its
// points collision once knocked out.
constexpr u32 WendleSightFilter = 0x402u;
// Depth difference below which two actors share a plane.
constexpr f32 WendleSameDepth = 0.4f;
constexpr u32 WendleSignQuestionFlipped = 0x19629421u;
constexpr u32 WendleSignQuestion = 0x4252251Du;
constexpr u32 WendleSignAlertFlipped = 0x9ACBB628u;
constexpr u32 WendleSignAlert = 0xB6F55148u;

const char* const WendleSlotNames[Wendle::EventSlotCount] = {
    "event0", "event1", "event2", "event3", "event4", "event5", "event6", "event7", "event8", "event9",
};

template <typename E>
E* wendleEventAs(Event* event)
{
    return event != nullptr && event->IsClassCRC(E::GetClassCRCStatic()) ? static_cast<E*>(event) : nullptr;
}

EventManager* wendleEvents()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

void wendleBroadcast(Event& event)
{
    if (EventManager* events = wendleEvents())
        events->broadcastEvent(&event);
}

const u32 WendleActorEvents[] = {
    LKF_EventHit::GetClassCRCStatic(),
    LKF_EventPLayWithMe::GetClassCRCStatic(),
    LKF_EventDisturbedMe::GetClassCRCStatic(),
    AnimGameplayEvent::GetClassCRCStatic(),
    EventGeneric::GetClassCRCStatic(),
    PunchStim::GetClassCRCStatic(),
    LKF_EventSound::GetClassCRCStatic(),
    LKF_EventDisableNPCCollision::GetClassCRCStatic(),
    LKF_EventNPCRoaming::GetClassCRCStatic(),
    LKF_EventChangeCharacterFaction::GetClassCRCStatic(),
    LKF_EventNPCEnable::GetClassCRCStatic(),
    EventPause::GetClassCRCStatic(),
    LKF_EventOccludeFarTorchLight::GetClassCRCStatic(),
    LKF_EventActivateTorchLight::GetClassCRCStatic(),
};

const u32 WendleBroadcastEvents[] = {
    LKF_EventNPCEnable::GetClassCRCStatic(),    LKF_EventNPCRoaming::GetClassCRCStatic(),
    LKF_EventSound::GetClassCRCStatic(),        LKF_EventDisableNPCCollision::GetClassCRCStatic(),
    LKF_EventAreaOfEffect::GetClassCRCStatic(), LKF_EventChangeCharacterFaction::GetClassCRCStatic(),
};

bool wendleRayBlocked(const Actor* self, const Vec2d& target, const Vec2d& offset)
{
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr || self == nullptr)
        return false;
    RayCastContacts contacts;
    const Vec2d from = self->get2DPos() + Vec2d(0.0f, 1.0f);
    if (!world->rayCastEnvironment(from, target + offset, WendleSightFilter, self->getDepth(), contacts) ||
        contacts.size() == 0)
        return false;
    const PolyLine* polyline = AIUtils::getPolyLine(contacts[0].m_ownerRef);
    const Actor* owner = polyline != nullptr ? polyline->getOwnerActor().getActor() : nullptr;
    return owner == nullptr || owner->GetComponent<LKF_Tavish>() == nullptr;
}
} // namespace

// ---------------------------------------------------------------- data

void Wendle_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("Npc_Template");
    Npc_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("Npc_Template");
    if (serializer->IamDescriptor())
        serializer->SerializeObjectDesc("stateMachine", "WithAnimStateMachine_Template", false, false);
    else
    {
        serializer->OpenGroup(nullptr);
        m_stateMachineTemplate.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("suspicionFrontDistance", m_suspicionFrontDistance);
    serializer->Serialize("haltToShootDelay", m_haltToShootDelay);
    serializer->Serialize("annoyDuration", m_annoyDuration);
    serializer->Serialize("frontCloseDistance", m_frontCloseDistance);
    serializer->Serialize("rearNoticeDelay", m_rearNoticeDelay);
    serializer->Serialize("rearCloseDistance", m_rearCloseDistance);
    serializer->Serialize("fleeDistance", m_fleeDistance);
    serializer->Serialize("fearDuration", m_fearDuration);
    serializer->Serialize("scaredRecoveryTime", m_scaredRecoveryTime);
    serializer->Serialize("signOffset", m_signOffset);
    serializer->Serialize("unusedFloat", m_unusedFloat);
    serializer->Serialize("standingSpotDelay", m_standingSpotDelay);
    serializer->Serialize("hearingHeightTolerance", m_hearingHeightTolerance);
}

void Wendle::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("Npc");
    Npc::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("Npc");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        serializer->Serialize("startFacingLeft", m_startFacingLeft);
        i32 mode = static_cast<i32>(m_startMode);
        serializer->SerializeEnumBegin("startMode", mode);
        if (serializer->IamDescriptor())
            for (i32 value : {1, 4, 2, 3, 5})
                serializer->SerializeEnumVar(value, "");
        serializer->SerializeEnumEnd();
        m_startMode = static_cast<u32>(mode);
        serializer->Serialize("canHear", m_canHear);
        serializer->Serialize("bounceDistance", m_bounceDistance);
        serializer->Serialize("idleTime", m_idleTime);
        serializer->Serialize("roamingRunSpeed", m_roamingRunSpeed);
        serializer->Serialize("searchLookAroundTime", m_searchLookAroundTime);
        serializer->Serialize("unusedFloat", m_unusedFloat);
        serializer->Serialize("torchPath", m_torchPath);
        serializer->Serialize("torchLit", m_torchLit);
        serializer->Serialize("canBeHit", m_canBeHit);
        serializer->Serialize("spotDelay", m_spotDelay);
        serializer->Serialize("roamingTag", m_roamingTag);
        for (u32 i = 0; i < EventSlotCount; ++i)
            serializer->SerializeObject(WendleSlotNames[i], m_events[i], getEventFactory(), flags);
    }
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
}

void Wendle::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializer->Serialize("knockedOut", m_knockedOut);
}

void WendleEnhancedRoamingLimit::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("standAnim", m_standAnim);
    serializer->Serialize("walkAwayAnim", m_walkAwayAnim);
    serializer->Serialize("idleTime", m_idleTime);
    i32 turnKind = static_cast<i32>(m_turnKind);
    serializer->SerializeEnumBegin("turnKind", turnKind);
    if (serializer->IamDescriptor())
    {
        serializer->SerializeEnumVar(0, "");
        serializer->SerializeEnumVar(1, "");
    }
    serializer->SerializeEnumEnd();
    m_turnKind = static_cast<u32>(turnKind);
    serializer->Serialize("substitutionIndex", m_substitutionIndex);
}

WendleEnhancedRoamingLimit* Wendle::RoamingLimit::getWendleEnhancedRoamingLimit() const
{
    const Actor* actor = m_actor.getActor();
    return actor != nullptr ? actor->GetComponent<WendleEnhancedRoamingLimit>() : nullptr;
}

Wendle::Wendle() : m_roamingTag(WendleDefaultRoamingTag) {}

Wendle::~Wendle()
{
    registerBroadcasts(false);
    for (Event*& event : m_events)
    {
        delete event;
        event = nullptr;
    }
}

const Wendle_Template* Wendle::getWendleTemplate() const
{
    return getTemplateAs<Wendle_Template>();
}

Actor* Wendle::mainPlayerActor() const
{
    return GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
}

void Wendle::setHit()
{
    m_hitPoints = m_hitPoints < 2 ? 0 : m_hitPoints - 1;
}

void Wendle::setRoamingFlags(bool roaming, bool turning, bool appearance)
{
    m_roamingActive = roaming;
    m_turningAround = turning;
    m_scriptedAppearance = appearance;
}

// ---------------------------------------------------------------- life cycle

void Wendle::registerBroadcasts(bool on)
{
    EventManager* events = wendleEvents();
    if (events == nullptr || on == m_broadcastsRegistered)
        return;
    for (u32 classId : WendleBroadcastEvents)
    {
        if (on)
            events->registerEvent(classId, this);
        else
            events->unregisterEvent(classId, this);
    }
    m_broadcastsRegistered = on;
}

void Wendle::onFinalizeLoad()
{
    Npc::onFinalizeLoad();
    if (m_actor != nullptr)
        for (u32 classId : WendleActorEvents)
            m_actor->registerEvent(classId, this);
    registerBroadcasts(true);
    m_stopOnceDone = false;
    m_mode = m_startMode;
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    m_currentPoint = 0;
    if (m_mode == Mode_Roaming)
        computeBounceRoaming();
    if (!m_torchPath.isEmpty() && m_actor != nullptr)
    {
        m_torchSpawner.registerInPool(ObjectRef(m_actor->getRef()), &m_actor->getResourceContainer(), m_torchPath, 1,
                                      1);
        ActorSpawner::Spawn& spawn = m_torchSpawner.spawnActor(m_actor->getPos(), 0.0f, false, nullptr);
        m_torchActor = spawn.m_actorRef;
        m_torchBindPending = true;
    }
}

void Wendle::onResourceLoaded()
{
    if (m_actor != nullptr && m_homePosition == Vec2d(0.0f, 0.0f))
        m_homePosition = m_actor->get2DPos();
}

void Wendle::onResourceReady()
{
    m_grenadeSeen = false;
    m_tavishCache = nullptr;
    m_scaredStep = 0;
    m_fleePoint = Vec2d(0.0f, 0.0f);
    m_fleeStarted = false;
    m_fleeArrived = false;
    m_lastPos = Vec3d(0.0f, 0.0f, 0.0f);
    m_blockedDistance = 0.0f;
    m_blockedTimer = 0.0f;
    m_seenTime = 0.0f;
    m_rearTimer = 0.0f;
    m_annoyDialogSaid = false;
    m_attackStarted = false;
    m_playerClose = false;
    m_playerNearInFront = false;
    m_playerDead = false;
    m_hitInvestigation = false;
    m_returnHomeAfterAnnoy = false;
    m_approachDistance = 0.0f;
    m_collisionDisabled = false;
    const Wendle_Template* tpl = getWendleTemplate();
    m_hitPoints = tpl != nullptr ? tpl->getHitPoints() : 1;
    if (m_actor != nullptr)
    {
        m_pointsCollision = m_actor->GetComponent<PointsCollisionComponent>();
        m_physComponent = m_actor->GetComponent<StickToPolylinePhysComponent>();
    }
    // The movement uses the filter of the sight rays; the points collision
    // keeps the filter of its data until the guard is knocked out.
    if (m_physComponent != nullptr)
        m_physComponent->setCollisionFilter(WendleSightFilter);
    m_target = ActorRef();
}

void Wendle::onBecomeActive()
{
    Npc::onBecomeActive();
    if (m_hitPoints <= 0)
        return;
    if (!m_stateMachineInitialized)
    {
        const Wendle_Template* tpl = getWendleTemplate();
        m_stateMachine.initialize(this, tpl != nullptr ? &tpl->m_stateMachineTemplate : nullptr);
        m_stateMachine.m_animComponent = m_animComponent;
        m_stateMachineInitialized = true;
    }
    if (const LKF_Tavish* player = getTavishComponent(); player != nullptr && player->getHidden())
        sendDisableCollision(true);
    m_resumeRoamingAfterTurn = false;
    initializeStateMode();
    if (m_knockedOut)
    {
        changeState(STATE_STUN);
        if (m_physComponent != nullptr)
            m_physComponent->setDisabled(true);
        if (m_pointsCollision != nullptr)
        {
            m_pointsCollision->setCollisionFilter(WendleSightFilter);
            sendDisableCollision(true);
        }
        disablePhantoms();
        usableStatus(LKF_InteractiveGenComponent::Status_Taken);
        if (m_actor != nullptr)
            if (TouchScreenInputComponent* touch = m_actor->GetComponent<TouchScreenInputComponent>())
                touch->setUpdateDisabled(true);
        return;
    }
    m_facingLeft = m_startFacingLeft;
    m_savedFacing = m_startFacingLeft;
    m_previousFacing = m_facingLeft;
    if (m_actor != nullptr)
        m_actor->setIsFlipped(m_facingLeft);
    if (m_roamingActive)
    {
        if (!m_startWalking)
            changeState(STATE_STAND);
        else if (!m_network.empty() && m_currentPoint < m_network.size() &&
                 (m_network[m_currentPoint].m_flags & Point_Run) != 0)
            changeState(STATE_RUN);
        else
            changeState(STATE_WALK);
        return;
    }
    const u32 current = state();
    if (m_stateMachine.m_currentState == nullptr)
    {
        changeState(STATE_STAND);
        return;
    }
    if (current == STATE_PLAYWITHDOG || current == STATE_CHECK_SUSPICIOUS_PLAYER || current == STATE_WALK_SUSPICIOUS ||
        current == STATE_DISTURBED || current == STATE_LOOK_AROUND || current == STATE_WALK_END_SUSPICIOUS)
    {
        startHalfTurn();
        if (m_actor != nullptr)
        {
            m_actor->set2DPos(m_homePosition);
            m_actor->onForceMove();
        }
        changeState(STATE_STAND);
    }
}

void Wendle::onStartDestroy(bool hotReload)
{
    Npc::onStartDestroy(hotReload);
    m_torchSpawner.destroyPendingActors();
    m_torchSpawner.clear();
    m_tavishCache = nullptr;
    registerBroadcasts(false);
}

void Wendle::onCheckpointLoaded()
{
    Npc::onCheckpointLoaded();
    m_roamingStart = ObjectRef::InvalidRef;
}

// ---------------------------------------------------------------- events sent

void Wendle::PlaySoundEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (m_actor != nullptr)
        event->setSender(ObjectRef(m_actor->getRef()));
    if (m_soundComponent != nullptr)
        wendleBroadcast(*event);
    else
        onEvent(event);
}

void Wendle::playSlot(u32 slot)
{
    if (slot < EventSlotCount)
        PlaySoundEvent(m_events[slot]);
}

void Wendle::SendEventToChildren(eventType type)
{
    Event* event = type == Children_Death ? m_events[6] : m_events[7];
    if (event == nullptr)
        return;
    if (m_linkComponent == nullptr)
    {
        wendleBroadcast(*event);
        return;
    }
    for (const LinkComponent::ChildEntry& child : m_linkComponent->getChildren())
    {
        const bool death = child.hasTag(StringID(WendleTagDeath));
        if ((type == Children_Death) != death)
            continue;
        Pickable* object = m_linkComponent->getChildObject(child.m_path);
        if (object != nullptr && object->IsClassCRC(Actor::GetClassCRCStatic()))
            static_cast<Actor*>(object)->onEvent(event);
    }
}

void Wendle::setDialog(eDialogWendle kind, f32 duration)
{
    if (m_actor == nullptr)
        return;
    LKF_EventPlaySignFeedback sign;
    sign.setSender(ObjectRef(m_actor->getRef()));
    sign.setDuration(duration);
    sign.setFollowTarget(true);
    sign.setMirrorWithTarget(false);
    sign.setDepthOffset(1.0f);
    sign.setDrawDepthOffset(5.0f);
    const bool flipped = m_actor->isFlipped();
    if (kind == Dialog_Annoy)
    {
        const Wendle_Template* tpl = getWendleTemplate();
        sign.setSignIndex(0);
        sign.setOffset(tpl != nullptr ? tpl->m_signOffset : Vec2d(0.1f, 1.3f));
        sign.setAnim(StringID());
    }
    else
    {
        sign.setSignIndex(3);
        sign.setOffset(Vec2d(0.0f, 0.0f));
        if (kind == Dialog_Question)
            sign.setAnim(StringID(flipped ? WendleSignQuestionFlipped : WendleSignQuestion));
        else
            sign.setAnim(StringID(flipped ? WendleSignAlertFlipped : WendleSignAlert));
    }
    wendleBroadcast(sign);
}

// ---------------------------------------------------------------- player

LKF_Tavish* Wendle::getTavishComponent()
{
    if (m_tavishCache == nullptr)
    {
        Actor* player = mainPlayerActor();
        m_tavishCache = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
    }
    return m_tavishCache;
}

void Wendle::OrientationToPlayer()
{
    const Actor* player = mainPlayerActor();
    if (player != nullptr && m_actor != nullptr)
        m_facingLeft = player->get2DPos().x < m_actor->get2DPos().x;
}

bool Wendle::facingMainCharacter()
{
    const Actor* player = mainPlayerActor();
    if (player == nullptr || m_actor == nullptr)
        return false;
    if (player->get2DPos().x > m_actor->get2DPos().x)
        return player->isFlipped() && !m_actor->isFlipped();
    return m_actor->isFlipped() && !player->isFlipped();
}

// ---------------------------------------------------------------- torch

void Wendle::setTorchlightActive(bool on)
{
    Actor* torch = m_torchActor.getActor();
    if (torch == nullptr || torch->hasStatus(Pickable::Status_Loading))
        return;
    if (LKF_Torchlight* light = torch->GetComponent<LKF_Torchlight>())
    {
        m_torchLit = on;
        light->ActivateTorchLight(on);
    }
}

void Wendle::BindTorch()
{
    if (m_actor == nullptr)
        return;
    m_torchSpawner.update(m_actor->getScene());
    Actor* torch = m_torchActor.getActor();
    if (torch == nullptr || torch->hasStatus(Pickable::Status_Loading))
        return;
    AIUtils::createRunTimeParentBind(torch, m_actor, 0, 0, true, false, true);
    if (Bind* bind = torch->getParentBind())
    {
        Vec3d offset(0.0f, 0.0f, 0.0f);
        const i32 bone = m_animComponent != nullptr ? m_animComponent->getBoneIndex(StringID(WendleBoneTorch)) : -1;
        m_torchBoneIndex = bone >= 0 ? static_cast<u32>(bone) : 0xFFFFFFFFu;
        Vec3d bonePos;
        if (bone >= 0 && m_animComponent->getBonePos(static_cast<u32>(bone), bonePos))
            offset = bonePos - m_actor->getPos();
        bind->m_localPos = offset;
        bind->m_initialLocalPos = offset;
    }
    m_torchBindPending = false;
    if (LKF_Torchlight* light = torch->GetComponent<LKF_Torchlight>())
        light->ActivateTorchLight(m_torchLit);
}

void Wendle::UpdateTorch()
{
    Actor* torch = m_torchActor.getActor();
    Bind* bind = torch != nullptr ? torch->getParentBind() : nullptr;
    if (bind == nullptr || m_animComponent == nullptr || m_actor == nullptr || m_torchBoneIndex == 0xFFFFFFFFu)
        return;
    Vec2d bonePos;
    if (!m_animComponent->getBonePos(m_torchBoneIndex, bonePos))
        return;
    const Vec2d local = bonePos - m_actor->get2DPos();
    bind->m_localPos.x = m_actor->isFlipped() ? -local.x : local.x;
    bind->m_localPos.y = local.y;
}

f32 Wendle::getDetectDistanceSuspiciousFront() const
{
    const Wendle_Template* tpl = getWendleTemplate();
    const f32 front = tpl != nullptr ? tpl->m_suspicionFrontDistance : 6.0f;
    const Actor* torch = m_torchActor.getActor();
    if (torch == nullptr || !m_torchLit)
        return front;
    if (const LKF_Torchlight* light = torch->GetComponent<LKF_Torchlight>())
        return light->getDistanceDetection();
    return torch->getAABB().getWidth();
}

// ---------------------------------------------------------------- senses

bool Wendle::computeOffScreen() const
{
    // Without a view (a headless run) nothing is off screen.
    if (View::m_views.empty() || View::m_views[0] == nullptr || m_actor == nullptr)
        return false;
    const Camera* camera = View::m_views[0]->getCamera();
    if (camera == nullptr)
        return false;
    const Vec3d pos = m_actor->getPos();
    for (u32 i = 0; i < Camera::FrustumPlaneCount; ++i)
    {
        const Plane& plane = camera->getFrustumPlane(i);
        if (plane.m_normal.dot(pos) > plane.m_dist)
            return true;
    }
    return false;
}

bool Wendle::CheckCollisionPlateform(const Vec2d& target, const Vec2d& offset) const
{
    return wendleRayBlocked(m_actor, target, offset);
}

bool Wendle::CheckCollisionWall(const Vec2d& target, const Vec2d& offset) const
{
    return wendleRayBlocked(m_actor, target, offset);
}

bool Wendle::CheckHaveGround() const
{
    if (m_physComponent == nullptr)
        return false;
    for (const SCollidableContact& contact : m_physComponent->getContacts())
    {
        if (contact.m_normal.dot(Vec2d(0.0f, 1.0f)) >= -0.995f)
            continue;
        PolyLine* polyline = nullptr;
        const PolyLineEdge* edge = nullptr;
        AIUtils::getPolyLine(contact.m_collidableRef, contact.m_edgeIndex, polyline, edge);
        if (edge == nullptr)
            AIUtils::getPolyLine(contact.m_ownerRef, contact.m_edgeIndex, polyline, edge);
        if (edge == nullptr)
            return false;
        PolyLine* adjacent = nullptr;
        u32 adjacentIndex = SCollidableContact::NoEdge;
        AIUtils::getAdjacentEdge(polyline, contact.m_edgeIndex, !m_facingLeft, adjacent, adjacentIndex);
        if (adjacent == nullptr || adjacentIndex >= adjacent->getEdgeCount())
            return false;
        Vec3d n1, n2;
        if (!edge->getNormalZPlane(n1) || !adjacent->getEdgeAt(adjacentIndex).getNormalZPlane(n2))
            return false;
        return std::fabs(n1.dot(n2)) > 0.05f;
    }
    return false;
}

void Wendle::updatePlayerInteraction(f32 dt)
{
    LKF_Tavish* player = getTavishComponent();
    if (player == nullptr || m_animComponent == nullptr || !m_animComponent->isLoaded() || m_offScreen ||
        m_actor == nullptr)
        return;
    const Wendle_Template* tpl = getWendleTemplate();
    if (tpl == nullptr)
        return;
    const Actor* playerActor = player->GetActor();
    const Vec2d p = playerActor != nullptr ? playerActor->get2DPos() : Vec2d(0.0f, 0.0f);
    const Vec2d self = m_actor->get2DPos();
    m_playerDistance = (self - p).norm();
    m_playerDead = player->isInStateOrWithin(TavishState::STATE_DEAD);
    const bool inFront = m_facingLeft ? p.x < self.x : p.x > self.x;
    const f32 height = std::fabs(p.y - self.y);
    m_playerClose = false;
    m_playerNearInFront = m_playerDistance < getDetectDistanceSuspiciousFront() && height < 2.0f;
    bool rearTrigger = false;
    if (inFront)
        m_playerClose = m_playerDistance < tpl->m_frontCloseDistance && height < 2.0f;
    else if (m_playerDistance < tpl->m_rearCloseDistance && height < 2.0f)
    {
        if (m_rearTimer > tpl->m_rearNoticeDelay)
        {
            rearTrigger = true;
            m_playerClose = true;
        }
        m_rearTimer += dt;
    }
    else
        m_rearTimer = 0.0f;

    // The skeleton looks left when its sight bone lies left of its head; a
    // skeleton without the two bones looks the way the character faces.
    bool looksLeft = m_facingLeft;
    const i32 sightBone = m_animComponent->getBoneIndex(StringID(WendleBoneSight));
    const i32 headBone = m_animComponent->getBoneIndex(StringID("B_Head"));
    Vec2d sight, head;
    if (sightBone >= 0 && headBone >= 0 && m_animComponent->getBonePos(static_cast<u32>(sightBone), sight) &&
        m_animComponent->getBonePos(static_cast<u32>(headBone), head))
        looksLeft = sight.x < head.x;
    const bool playerLeft = p.x < self.x;
    const f32 playerDepth = playerActor != nullptr ? playerActor->getDepth() : 0.0f;
    const bool sameDepth = std::fabs(std::fabs(m_actor->getDepth()) - std::fabs(playerDepth)) < WendleSameDepth &&
                           !player->isInStateOrWithin(TavishState::STATE_GODEPTH);
    const bool hidden = player->getHidden();
    if (rearTrigger && !hidden && sameDepth)
    {
        m_playerSeen = true;
        m_seenTime += dt;
        return;
    }
    if (!sameDepth || (!m_playerNearInFront && !m_playerClose) || looksLeft != playerLeft || hidden ||
        CheckCollisionPlateform(p, Vec2d(0.0f, 0.0f)))
    {
        m_playerSeen = false;
        m_seenTime = 0.0f;
        return;
    }
    m_playerSeen = !CheckCollisionWall(p, Vec2d(0.0f, 1.0f));
    m_seenTime = m_playerSeen ? m_seenTime + dt : 0.0f;
}

// ---------------------------------------------------------------- reactions

void Wendle::usableStatus(u32 status)
{
    if (m_actor != nullptr)
        if (LKF_InteractiveGenComponent* usable = m_actor->GetComponent<LKF_InteractiveGenComponent>())
            usable->setStatus(status);
}

bool Wendle::onHitEvent(Event* event)
{
    LKF_EventHit* hit = wendleEventAs<LKF_EventHit>(event);
    if (hit == nullptr)
        return false;
    if (!m_canBeHit || m_hitPoints < 1 || m_knockedOut || m_actor == nullptr ||
        !m_actor->hasStatus(Pickable::Status_Active) || hit->getHitType() == HitType::harmless)
        return true;
    Actor* sender = AIUtils::getActor(hit->getSender());
    const LKF_InteractiveGenComponent* usable =
        sender != nullptr ? sender->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    if (usable != nullptr && usable->getInteractKind() == 8 &&
        (usable->getItemType() == 2 || usable->getItemType() == 7))
    {
        Actor* player = mainPlayerActor();
        m_target = player != nullptr ? ActorRef(player->getRef()) : ActorRef();
        if (state() == STATE_HALT)
            changeState(STATE_CHECK_SUSPICIOUS_PLAYER);
        else
        {
            changeState(STATE_HITBACK);
            setTorchlightActive(false);
        }
        return true;
    }
    Actor* player = mainPlayerActor();
    const bool fromPlayer = player != nullptr && hit->getSender() == ObjectRef(player->getRef());
    if (player != nullptr && !fromPlayer)
    {
        if (sender == nullptr)
            return true;
        const i32 kind = static_cast<i32>(hit->getHitType());
        if (kind == static_cast<i32>(HitType::hitFlag16))
        {
            changeState(STATE_HITBACK);
            setTorchlightActive(false);
        }
        else if (sender->GetComponent<LKF_Grenade>() == nullptr)
        {
            m_grenadeSeen = false;
            m_returnHomeAfterAnnoy = state() == STATE_LOOK_AROUND;
            changeState(STATE_SURPRISE);
        }
        else if ((kind & 2) != 0)
        {
            changeState(STATE_HITBACK);
            setTorchlightActive(false);
        }
        return true;
    }
    if (facingMainCharacter())
    {
        if (!m_grenadeSeen)
            changeState(STATE_BLOCKATTACK);
        else
        {
            changeState(state() == STATE_SCARED ? STATE_HITDOWN : STATE_HITBACK);
            setTorchlightActive(false);
        }
        return true;
    }
    if (m_grenadeSeen)
    {
        changeState(state() == STATE_SCARED ? STATE_HITDOWN : STATE_HITBACK);
        setTorchlightActive(false);
        return true;
    }
    if (m_scriptedAppearance)
        sendDisableCollision(true);
    const u32 current = state();
    if (current == STATE_SURPRISE || current == STATE_STAND_SUSPICIOUS || current == STATE_LOOK_AROUND ||
        current == STATE_WALK_SUSPICIOUS || current == STATE_PLAYWITHDOG || current == STATE_CHECK_SUSPICIOUS_PLAYER)
    {
        LKF_EventGermanStealthKill kill;
        if (m_actor != nullptr)
            kill.setSender(ObjectRef(m_actor->getRef()));
        wendleBroadcast(kill);
    }
    changeState(STATE_HITBACK);
    setTorchlightActive(false);
    return true;
}

void Wendle::onSoundEvent(Event* event)
{
    LKF_EventSound* sound = wendleEventAs<LKF_EventSound>(event);
    if (sound == nullptr || m_hitInvestigation || m_hitPoints < 1 || m_knockedOut || m_actor == nullptr ||
        !m_actor->hasStatus(Pickable::Status_Active) || !m_canHear)
        return;
    Actor* source = AIUtils::getActor(sound->getActivator());
    if (source == nullptr)
        return;
    const Wendle_Template* tpl = getWendleTemplate();
    const f32 depthGap = std::fabs(source->getDepth() - m_actor->getDepth());
    if (const LKF_ThrowableAndBreakable* breakable = source->GetComponent<LKF_ThrowableAndBreakable>())
    {
        const f32 radius = breakable->getSoundAreaRadius();
        bool heard = depthGap < WendleSameDepth;
        if (!sound->getIgnore())
        {
            const Vec2d gap = source->get2DPos() - m_actor->get2DPos();
            const f32 tolerance = tpl != nullptr ? tpl->m_hearingHeightTolerance : 2.0f;
            heard = heard && gap.sqrnorm() < radius * radius && std::fabs(gap.y) < tolerance;
        }
        if (!heard || isInStateOrWithin(STATE_SCARED))
            return;
        m_target = ActorRef(source->getRef());
        m_approachDistance = Seeder::getSharedSeeder().getFloat() + 0.2f;
        const u32 current = state();
        if (current == STATE_ANNOY || current == STATE_SURPRISE)
            return;
        changeState(current == STATE_HALT ? STATE_STAND_SUSPICIOUS : STATE_HEAR_SOUND);
        return;
    }
    if (isInStateOrWithin(STATE_SURPRISE) || isInStateOrWithin(STATE_RUN) || isInStateOrWithin(STATE_AFRAID) ||
        isInStateOrWithin(STATE_SCARED))
        return;
    m_target = ActorRef(source->getRef());
    const LKF_InteractiveGenComponent* usable = source->GetComponent<LKF_InteractiveGenComponent>();
    const LKF_Grenade* grenade = source->GetComponent<LKF_Grenade>();
    if (usable == nullptr || usable->getItemType() != 1 || grenade == nullptr)
        return;
    if (!sound->getIgnore())
    {
        const f32 alert = grenade->getAlertRadius();
        if ((source->get2DPos() - m_actor->get2DPos()).sqrnorm() >= alert * alert ||
            CheckCollisionPlateform(source->get2DPos(), Vec2d(0.0f, 0.0f)))
            return;
    }
    m_grenadeSeen = true;
    changeState(STATE_SURPRISE);
}

void Wendle::onEvent(Event* event)
{
    Npc::onEvent(event);
    if (m_actor == nullptr || event == nullptr)
        return;
    const bool awake = m_hitPoints >= 1 && !m_knockedOut && m_actor->hasStatus(Pickable::Status_Active);
    if (EventGeneric* generic = wendleEventAs<EventGeneric>(event))
    {
        if (generic->getId().getId() == WendleSignalFadeOut)
            m_rampTarget = 0.0f;
        else if (generic->getId().getId() == WendleSignalAppear)
        {
            m_updateEnabled = true;
            m_rampTarget = 1.0f;
        }
        return;
    }
    if (wendleEventAs<PunchStim>(event) != nullptr)
    {
        m_hitPoints = 0;
        changeState(STATE_DEAD);
        return;
    }
    if (EventPause* pause = wendleEventAs<EventPause>(event))
    {
        if (Actor* torch = m_torchActor.getActor())
        {
            torch->onEvent(pause);
            LKF_EventActivateTorchLight light;
            light.setLightOn(!pause->getPause());
            torch->onEvent(&light);
        }
        return;
    }
    if (AnimGameplayEvent* marker = wendleEventAs<AnimGameplayEvent>(event))
    {
        if (marker->m_name.getId() == WendleMarkerStrike && m_hitPhantomDetector != nullptr)
        {
            Actor* player = mainPlayerActor();
            for (const ActorRef& ref : m_hitPhantomDetector->getActorsInside())
            {
                Actor* detected = ref.getActor();
                if (detected == nullptr || detected != player)
                    continue;
                m_playerClose = false;
                LKF_EventHit strike;
                strike.setSender(ObjectRef(m_actor->getRef()));
                strike.setActivator(ObjectRef(m_actor->getRef()));
                strike.setHitType(HitType::impact);
                strike.setDirection(Vec2d(m_actor->isFlipped() ? -1.0f : 1.0f, 0.0f));
                strike.setAvoidable(false);
                strike.setSameDepthOnly(true);
                detected->onEvent(&strike);
                break;
            }
        }
        else if (marker->m_name.getId() == WendleMarkerPushDog)
            m_pushDog = true;
        return;
    }
    if (onHitEvent(event))
        return;
    if (wendleEventAs<LKF_EventDisturbedMe>(event) != nullptr)
    {
        if (!awake)
            return;
        m_savedMode = m_mode;
        m_mode = Mode_Standing;
        setRoamingFlags(false, false, false);
        m_done = false;
        changeState(STATE_STAND);
        changeState(STATE_DISTURBED);
        return;
    }
    if (LKF_EventPLayWithMe* play = wendleEventAs<LKF_EventPLayWithMe>(event))
    {
        if (!awake || m_stateMachine.m_currentState == nullptr)
            return;
        const u32 current = state();
        if (current != STATE_PLAYWITHDOG && current != STATE_WALK && current != STATE_STAND)
            return;
        m_playPartner = ActorRef(play->getPlayer());
        m_playRequested = true;
        if (play->getAlternatePlay())
            changeState(STATE_STAND);
        else if (current != STATE_PLAYWITHDOG)
            changeState(STATE_PLAYWITHDOG);
        return;
    }
    if (wendleEventAs<LKF_EventSound>(event) != nullptr)
    {
        onSoundEvent(event);
        return;
    }
    if (LKF_EventNPCEnable* enable = wendleEventAs<LKF_EventNPCEnable>(event))
    {
        m_actor->setIsRunning(enable->getEnable());
        return;
    }
    if (LKF_EventNPCRoaming* roaming = wendleEventAs<LKF_EventNPCRoaming>(event))
    {
        const LKF_GameManager* manager = LKF_GameManager::getInstance();
        const Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
        const bool fromDog = dog != nullptr && roaming->getSender() == ObjectRef(dog->getRef());
        if ((state() == STATE_PLAYWITHDOG && !fromDog) || !awake)
            return;
        if (roaming->getRoam() && roaming->getRoamingTag().isValid() && roaming->getRoamingTag() != m_roamingTag)
        {
            m_roamingTag = roaming->getRoamingTag();
            computeBounceRoaming();
        }
        ActivateRoaming(roaming->getRoam(), roaming->getForce());
        return;
    }
    if (LKF_EventDisableNPCCollision* collision = wendleEventAs<LKF_EventDisableNPCCollision>(event))
    {
        if (m_knockedOut && !collision->getDisable())
            return;
        sendDisableCollision(collision->getDisable());
        return;
    }
    if (LKF_EventAreaOfEffect* area = wendleEventAs<LKF_EventAreaOfEffect>(event))
    {
        Actor* sender = AIUtils::getActor(area->getSender());
        if (!awake || sender == nullptr)
            return;
        const Vec2d centre = area->getCenter() == Vec2d(0.0f, 0.0f) ? sender->get2DPos() : area->getCenter();
        if ((m_actor->get2DPos() - centre).norm() < area->getRadius() && static_cast<i32>(area->getKind()) == 0)
        {
            m_target = ActorRef(sender->getRef());
            m_approachDistance = Seeder::getSharedSeeder().getFloat() + 0.2f;
            if (state() != STATE_ANNOY && state() != STATE_SURPRISE)
                changeState(STATE_HEAR_SOUND);
        }
        return;
    }
    if (wendleEventAs<LKF_EventOccludeFarTorchLight>(event) != nullptr ||
        wendleEventAs<LKF_EventActivateTorchLight>(event) != nullptr)
    {
        if (Actor* torch = m_torchActor.getActor())
            torch->onEvent(event);
    }
}
} // namespace ZOR
