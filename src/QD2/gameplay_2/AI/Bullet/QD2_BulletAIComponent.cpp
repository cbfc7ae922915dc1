#include "QD2/gameplay_2/AI/Bullet/QD2_BulletAIComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Boss.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Bullet.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Creature.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"
#include "gameplay/Components/Common/ActorSpawnComponent.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/GameMaterial_Template.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/GameplayStims.h"
#include "gameplay/Managers/AIManager.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace BulletAIDetail
{
constexpr f32 k_tiny = 1e-5f;
constexpr u32 k_cameraManagers = 1u | 2u;
const StringID& drcDeathInput()
{
    static const StringID id("drcDeath");
    return id;
}

ActorRef s_currentShield;

vector<ActorRef>& shieldUsers()
{
    // Made on first use and released at exit.
    static vector<ActorRef> users;
    return users;
}

f32 length(const Vec2d& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

f32 dot(const Vec2d& a, const Vec2d& b)
{
    return a.x * b.x + a.y * b.y;
}

f32 signOf(f32 v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

template <typename T>
T* castEvent(Event* event)
{
    return IRTTIObject::SafeDynamicCast<T>(event, T::GetClassCRCStatic());
}

void sendEvent(Actor* to, Event& event)
{
    if (to != nullptr)
        to->onEvent(&event);
}
} // namespace BulletAIDetail

using namespace BulletAIDetail;

// ---- template

QD2_BulletAIComponent_Template::~QD2_BulletAIComponent_Template()
{
    for (TemplateAIBehavior*& behavior : m_behaviors)
    {
        delete behavior;
        behavior = nullptr;
    }
    delete m_roofShape;
    delete m_blockShape;
    delete m_riderShape;
    delete m_noseShape;
}

void QD2_BulletAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    static const char* const k_behaviorNames[QD2_BulletAIComponent::Bhv_Count] = {
        "launchBehavior", "flyBehavior",    "deathBehavior",       "vanishBehavior",
        "sleepBehavior",  "appearBehavior", "delayedDeathBehavior"};
    serializer->OpenGroupSuper("QD2_AIComponent_Template");
    QD2_AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_AIComponent_Template");
    for (u32 i = 0; i < QD2_BulletAIComponent::Bhv_Count; ++i)
        serializer->SerializeObject(k_behaviorNames[i], m_behaviors[i], getAIBehaviorTemplateFactory(), flags);
    serializer->Serialize("speed", m_speed);
    serializer->Serialize("lifetime", m_lifetime);
    serializer->Serialize("collideWithEnvironment", m_collideWithEnvironment);
    serializer->Serialize("collideWithPhantoms", m_collideWithPhantoms);
    serializer->Serialize("environmentHitNeedsVelocity", m_environmentHitNeedsVelocity);
    serializer->Serialize("environmentHitNeedsDirection", m_environmentHitNeedsDirection);
    serializer->Serialize("collisionDelay", m_collisionDelay);
    serializer->Serialize("noseOffset", m_noseOffset);
    serializer->Serialize("noseRadius", m_noseRadius);
    serializer->Serialize("punchOnContact", m_punchOnContact);
    serializer->Serialize("dieAfterPunch", m_dieAfterPunch);
    serializer->Serialize("bindToCamera", m_bindToCamera);
    serializer->Serialize("ignoreEdgeMaterial", m_ignoreEdgeMaterial);
    serializer->Serialize("disablePolylineOnDeath", m_disablePolylineOnDeath);
    serializer->Serialize("checkOutOfScreen", m_checkOutOfScreen);
    serializer->Serialize("destroyWhenInactive", m_destroyWhenInactive);
    serializer->Serialize("dragForceLeft", m_dragForceLeft);
    serializer->Serialize("dragForceRight", m_dragForceRight);
    serializer->Serialize("dragForceUp", m_dragForceUp);
    serializer->Serialize("dragForceDown", m_dragForceDown);
    serializer->Serialize("dragMaxDistance", m_dragMaxDistance);
    serializer->Serialize("dragForceDecay", m_dragForceDecay);
    Angle maxAngle(m_dragMaxAngle);
    serializer->Serialize("dragMaxAngle", maxAngle);
    m_dragMaxAngle = maxAngle.ToRadians();
    serializer->Serialize("dragRotatesDirection", m_dragRotatesDirection);
    serializer->Serialize("dragScaledBySpeed", m_dragScaledBySpeed);
    serializer->Serialize("ignoreFriendlyHits", m_ignoreFriendlyHits);
    serializer->Serialize("ignoreFriendlyActors", m_ignoreFriendlyActors);
    serializer->Serialize("collideWithActors", m_collideWithActors);
    serializer->Serialize("dieOnContact", m_dieOnContact);
    serializer->Serialize("startAsleep", m_startAsleep);
    serializer->Serialize("limitedLifetime", m_limitedLifetime);
    serializer->Serialize("spareVector1", m_spareVector1);
    serializer->Serialize("spareVector2", m_spareVector2);
    serializer->Serialize("dragRaise", m_dragRaise);
    serializer->Serialize("cameraSubject", m_cameraSubject);
    serializer->Serialize("ignoreHits", m_ignoreHits);
    serializer->Serialize("respawnWhenOffScreen", m_respawnWhenOffScreen);
    serializer->Serialize("acceptInstantKill", m_acceptInstantKill);
    serializer->Serialize("offScreenRespawnDelay", m_offScreenRespawnDelay);
    serializer->Serialize("cameraSubjectAlways", m_cameraSubjectAlways);
    serializer->Serialize("dieInSwimRegion", m_dieInSwimRegion);
    serializer->Serialize("returnToStart", m_returnToStart);
    serializer->Serialize("defaultKillDelay", m_defaultKillDelay);
    serializer->Serialize("delayedDeathGravityFactor", m_delayedDeathGravityFactor);
    serializer->Serialize("cameraSubjectWeight", m_cameraSubjectWeight);
    serializer->Serialize("undelaySpawnOnDelayedDeath", m_undelaySpawnOnDelayedDeath);
    serializer->Serialize("prisonerBone", m_prisonerBone);
    serializer->Serialize("roofCollision", m_roofCollision);
    serializer->Serialize("blockOnActors", m_blockOnActors);
    serializer->SerializeObject("roofShape", m_roofShape, getPhysShapeFactory(), flags);
    serializer->SerializeObject("blockShape", m_blockShape, getPhysShapeFactory(), flags);
    serializer->Serialize("blockInnerRatio", m_blockInnerRatio);
    serializer->Serialize("roofInnerRatio", m_roofInnerRatio);
    serializer->Serialize("dieOnSwipeEnd", m_dieOnSwipeEnd);
    serializer->Serialize("touchKillDelay", m_touchKillDelay);
    serializer->Serialize("snapRiders", m_snapRiders);
    serializer->Serialize("riderSlotHeight", m_riderSlotHeight);
    serializer->Serialize("riderBone", m_riderBone);
    serializer->Serialize("vanishOnFaction2", m_vanishOnFaction2);
    serializer->Serialize("punchFaction2", m_punchFaction2);
    serializer->Serialize("dragScreenMargin", m_dragScreenMargin);
    serializer->Serialize("shieldSystemUser", m_shieldSystemUser);
    serializer->Serialize("platformReactionFeedback", m_platformReactionFeedback);
    serializer->Serialize("riderShapeEnabled", m_riderShapeEnabled);
    serializer->SerializeObject("riderShape", m_riderShape, getPhysShapeFactory(), flags);
    serializer->Serialize("fadeOnVanish", m_fadeOnVanish);
    serializer->Serialize("fadeDuration", m_fadeDuration);
    serializer->Serialize("useNoseShape", m_useNoseShape);
    serializer->SerializeObject("noseShape", m_noseShape, getPhysShapeFactory(), flags);
    serializer->Serialize("listenSubjectStatus", m_listenSubjectStatus);
    serializer->Serialize("disableTouchOnDeath", m_disableTouchOnDeath);
    serializer->Serialize("touchDrag", m_touchDrag);
    serializer->Serialize("triggerOnFirstTouch", m_triggerOnFirstTouch);
    serializer->Serialize("startOnLoad", m_startOnLoad);
    serializer->Serialize("touchEnabled", m_touchEnabled);
    serializer->Serialize("notifyPlatformHit", m_notifyPlatformHit);
}

// ---- component

QD2_BulletAIComponent::~QD2_BulletAIComponent()
{
    delete m_roofShapeCopy;
    delete m_blockShapeCopy;
    delete m_riderShapeCopy;
    delete m_noseShapeCopy;
}

void QD2_BulletAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_AIComponent");
    QD2_AIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_AIComponent");
}

const QD2_BulletAIComponent_Template* QD2_BulletAIComponent::getBulletTemplate() const
{
    return getTemplateAs<QD2_BulletAIComponent_Template>();
}

f32 QD2_BulletAIComponent::getFlightSpeed() const
{
    if (m_speedOverride > 0.0f)
        return m_speedOverride;
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    return t != nullptr ? t->m_speed : 0.0f;
}

f32 QD2_BulletAIComponent::scaleX() const
{
    return m_actor != nullptr ? m_actor->getScale().x : 1.0f;
}

void QD2_BulletAIComponent::switchTo(BehaviorSlot slot)
{
    if (m_slots[slot] != nullptr)
    {
        setBehavior(m_slots[slot], false);
        return;
    }
    // No behaviour in that slot: none runs.
    if (m_currentBehavior != nullptr)
        m_currentBehavior->onDeactivate();
    m_previousBehavior = m_currentBehavior;
    m_currentBehavior = nullptr;
}

bool QD2_BulletAIComponent::isCurrent(BehaviorSlot slot) const
{
    return m_slots[slot] != nullptr && m_currentBehavior == m_slots[slot];
}

bool QD2_BulletAIComponent::isDying() const
{
    return isCurrent(Bhv_Death) || isCurrent(Bhv_Vanish);
}

void QD2_BulletAIComponent::validate(bool& ok)
{
    AIComponent::validate(ok);
}

void QD2_BulletAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    for (u32 i = 0; i < Bhv_Count; ++i)
        m_slots[i] = createAiBehavior(t != nullptr ? t->m_behaviors[i] : nullptr);
    QD2_AIComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_physComponent = m_actor->GetComponent<PhysComponent>();
    m_polylineComponent = m_actor->GetComponent<PolylineComponent>();
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    // The one event a bullet answers without the rest: the speed a thrower
    // gives it is kept even while it cannot fly.
    m_actor->registerEvent(QD2_EventSetDirection::GetClassCRCStatic(), this);
    m_inert = m_physComponent == nullptr;
    if (m_inert)
    {
        ZOR_LOG_WARNING("QD2_BulletAIComponent: the actor has no PhysComponent; the bullet stays inert");
        return;
    }
    if (t != nullptr)
    {
        const auto copyShape = [](bool enabled, const PhysShape* src, PhysShape*& dst)
        {
            delete dst;
            dst = nullptr;
            if (!enabled || src == nullptr)
                return;
            dst = createPhysShapeOfClass(src);
            if (dst != nullptr)
                PhysShape::CopyShapeScaled(src, dst, Vec2d(1.0f, 1.0f));
        };
        copyShape(t->m_roofCollision, t->m_roofShape, m_roofShapeCopy);
        copyShape(t->m_blockOnActors, t->m_blockShape, m_blockShapeCopy);
        copyShape(t->m_riderShapeEnabled, t->m_riderShape, m_riderShapeCopy);
        copyShape(t->m_useNoseShape, t->m_noseShape, m_noseShapeCopy);
    }
    const u32 events[] = {
        HitStim::GetClassCRCStatic(),
        EventPause::GetClassCRCStatic(),
        QD2_EventBulletLaunch::GetClassCRCStatic(),
        EventTrigger::GetClassCRCStatic(),
        QD2_EventInstantKill::GetClassCRCStatic(),
        QD2_EventDelayKill::GetClassCRCStatic(),
        EventDRCTapped::GetClassCRCStatic(),
        EventDRCSwiped::GetClassCRCStatic(),
        EventDRCSwipeEnd::GetClassCRCStatic(),
        EventDRCHold::GetClassCRCStatic(),
        QD2_EventQueryPedestalInfo::GetClassCRCStatic(),
        QD2_EventReleasePedestal::GetClassCRCStatic(),
        QD2_EventCameraRegistrerSubject::GetClassCRCStatic(),
    };
    for (u32 id : events)
        m_actor->registerEvent(id, this);
    if (t != nullptr && t->m_platformReactionFeedback)
        m_actor->registerEvent(QD2_EventFlyingPlatformReaction::GetClassCRCStatic(), this);
    if (t != nullptr && t->m_shieldSystemUser)
        m_actor->registerEvent(QD2_EventShieldGlobalActivation::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventBouncedOnPolyline::GetClassCRCStatic(), this);
    reset();
}

void QD2_BulletAIComponent::onFinalizeLoad()
{
    QD2_AIComponent::onFinalizeLoad();
    m_prisoner = ActorRef();
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_inert || t == nullptr || m_actor == nullptr)
        return;
    searchPrisoner();
    if (Actor* prisoner = m_prisoner.getActor())
        prisoner->setEnabled(false);
    if (m_stickComponent != nullptr)
    {
        m_stickComponent->setFlag(StickToPolylinePhysComponent::Flag_StickDisabled |
                                      StickToPolylinePhysComponent::Flag_IgnoreOneWayEdges,
                                  true);
        m_stickComponent->setCollisionFilter(EnvironmentFilter);
    }
    if (t->m_startAsleep)
        setSleepBehavior();
    if (t->m_startOnLoad)
        start();
    if (t->m_shieldSystemUser)
        shieldUsers().push_back(ActorRef(m_actor->getRef()));
    if (t->m_listenSubjectStatus && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
    {
        Singletons::m_this->m_eventManager->registerEvent(QD2_EventUpdateRegisteredSubjectStatus::GetClassCRCStatic(),
                                                          this);
        m_listening = true;
    }
    if (m_noseShapeCopy != nullptr)
        if (auto* polygon =
                IRTTIObject::SafeDynamicCast<PhysShapePolygon>(m_noseShapeCopy, PhysShapePolygon::GetClassCRCStatic()))
            polygon->setFlipped(m_actor->isFlipped());
}

void QD2_BulletAIComponent::onStartDestroy(bool hotReload)
{
    QD2_AIComponent::onStartDestroy(hotReload);
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_actor != nullptr && t != nullptr && t->m_shieldSystemUser)
        unregisterFromGlobalShieldSystem(ActorRef(m_actor->getRef()));
    if (m_listening && Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
        Singletons::m_this->m_eventManager->unregisterEvent(QD2_EventUpdateRegisteredSubjectStatus::GetClassCRCStatic(),
                                                            this);
    m_listening = false;
}

void QD2_BulletAIComponent::onBecomeActive()
{
    AIComponent::onBecomeActive();
    m_dragging = false;
    m_dragForce = Vec2d(0.0f, 0.0f);
    if (!m_sweepPending && m_actor != nullptr)
        m_prevNosePos = m_actor->get2DPos();
    m_firstTouchPending = true;
}

void QD2_BulletAIComponent::onBecomeInactive()
{
    AIComponent::onBecomeInactive();
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_inert || t == nullptr || m_actor == nullptr)
        return;
    if (t->m_destroyWhenInactive && !m_hitsDisabled)
        directDestroy();
    if (t->m_returnToStart)
    {
        resetToInitPos();
        if (t->m_startAsleep)
            setSleepBehavior();
    }
    const ActorRef self(m_actor->getRef());
    if (t->m_shieldSystemUser && s_currentShield == self)
        activateGlobalShieldSystemUsers(self, true);
    m_flying = false;
    unregisterCameraSubject();
}

// ---- events

void QD2_BulletAIComponent::onEvent(Event* event)
{
    QD2_AIComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (m_inert)
    {
        // Keeps the direction it is given, nothing more.
        if (const auto* direction = castEvent<QD2_EventSetDirection>(event))
            m_baseDirection = m_moveDirection = direction->getDirection();
        return;
    }
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (t == nullptr)
        return;
    if (auto* hit = castEvent<HitStim>(event))
        processHit(hit);
    else if (event->IsClassCRC(QD2_EventBulletLaunch::GetClassCRCStatic()))
        switchTo(Bhv_Launch);
    else if (const auto* direction = castEvent<QD2_EventSetDirection>(event))
        processEventSetDirection(direction);
    else if (const auto* pause = castEvent<EventPause>(event))
    {
        if (!pause->getPause() && m_actor != nullptr)
            setDirection(AIUtils::getLookDir(m_actor->getAngle(), m_actor->isFlipped()));
    }
    else if (const auto* trigger = castEvent<EventTrigger>(event))
        processEventTrigger(trigger);
    else if (const auto* marker = castEvent<AnimGameplayEvent>(event))
        processAnimGameplayEvent(marker->m_name.getId());
    else if (event->IsClassCRC(QD2_EventInstantKill::GetClassCRCStatic()))
    {
        if (t->m_acceptInstantKill)
        {
            if (t->m_fadeOnVanish)
                fadeOut();
            die(false);
        }
    }
    else if (const auto* delayKill = castEvent<QD2_EventDelayKill>(event))
        processEventDelayKill(delayKill);
    else if (auto* tap = castEvent<EventDRCTapped>(event))
        processTapped(tap);
    else if (auto* swipe = castEvent<EventDRCSwiped>(event))
        processSwiped(swipe);
    else if (event->IsClassCRC(EventDRCSwipeEnd::GetClassCRCStatic()))
        processSwipeEnd();
    else if (auto* hold = castEvent<EventDRCHold>(event))
        processHold(hold);
    else if (event->IsClassCRC(QD2_EventQueryPedestalInfo::GetClassCRCStatic()))
    {
    }
    else if (const auto* shield = castEvent<QD2_EventShieldGlobalActivation>(event))
    {
        // A member hides through its enabled flag (hidden and inactive), not
        // its running state: that is the flag a pause clears and a resume
        // sets, so a resume would bring back a shield that another one out
        // keeps hidden.
        if (m_actor != nullptr)
            m_actor->setEnabled(shield->getActivate());
    }
    else if (auto* reaction = castEvent<QD2_EventFlyingPlatformReaction>(event))
        processEventFlyingPlatformReaction(reaction);
    else if (event->IsClassCRC(EventBouncedOnPolyline::GetClassCRCStatic()))
        die(false);
    else if (const auto* status = castEvent<QD2_EventUpdateRegisteredSubjectStatus>(event))
        processEventUpdateRegisteredSubjectStatus(status);
    else if (const auto* subject = castEvent<QD2_EventCameraRegistrerSubject>(event))
        m_cameraRegistrationAllowed = subject->getAllowRegistration();
}

void QD2_BulletAIComponent::processEventTrigger(const EventTrigger* trigger)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_actor == nullptr || trigger->getSender() == m_actor->getRef() || !trigger->getActivated())
        return;
    if (t->m_startAsleep)
    {
        m_actor->setEnabled(false);
        return;
    }
    m_flying = true;
    takeOff(t);
}

void QD2_BulletAIComponent::processAnimGameplayEvent(u32 marker)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (marker == Marker_DeathEnd)
    {
        if (t->m_returnToStart)
        {
            if (t->m_startAsleep)
                setAppearBehavior();
            resetToInitPos();
        }
    }
    else if (marker == Marker_AppearEnd)
    {
        if (t->m_startAsleep)
            setSleepBehavior();
        else
            setNormalBehavior();
    }
}

void QD2_BulletAIComponent::processEventDelayKill(const QD2_EventDelayKill* event)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    m_delayedDeathTimer = event->getDelay() != 0.0f ? event->getDelay() : t->m_defaultKillDelay;
    if (t->m_undelaySpawnOnDelayedDeath)
    {
        EventUndelaySpawn undelay;
        sendEvent(m_actor, undelay);
    }
    switchTo(Bhv_DelayedDeath);
}

void QD2_BulletAIComponent::processEventUpdateRegisteredSubjectStatus(
    const QD2_EventUpdateRegisteredSubjectStatus* event)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_cameraSubject || !t->m_cameraSubjectAlways)
        return;
    m_subjectActive = event->getSubjectStatus();
    if (m_cameraRegistered && m_actor != nullptr)
        CameraControllerManager::updateRegisteredSubjectStatus(k_cameraManagers, m_actor->getRef(), m_subjectActive);
}

void QD2_BulletAIComponent::updateAnimInput()
{
    AIComponent::updateAnimInput();
    if (m_animatedComponent == nullptr)
        return;
    f32 onPolyline = 0.0f;
    if (m_polylineComponent != nullptr)
    {
        PolylineComponent::UserList users;
        m_polylineComponent->getUserList(users);
        onPolyline = users.size() != 0 ? 1.0f : 0.0f;
    }
    static const StringID s_onPolylineInput("HasActorsOnPolyline");
    static const StringID s_environmentDeathInput("IsEnvironmentDeath");
    setAnimInput(s_onPolylineInput, onPolyline);
    setAnimInput(s_environmentDeathInput, m_environmentDeath ? 1.0f : 0.0f);
}

void QD2_BulletAIComponent::setAnimInput(const StringID& name, f32 value)
{
    if (m_animatedComponent == nullptr)
        return;
    const u32 index = m_animatedComponent->findInputIndex(name);
    if (index != AnimatedComponent::NoInput)
        m_animatedComponent->setInputFromIndex(index, value);
}

// ---- life cycle

void QD2_BulletAIComponent::reset()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (const AIComponent_Template* ai = getAITemplate())
        m_health = ai->m_health;
    m_lifetimeTimer = t != nullptr ? t->m_lifetime : 0.0f;
    m_collisionDelayTimer = t != nullptr ? t->m_collisionDelay : 0.0f;
    m_prevNosePos = Vec2d(0.0f, 0.0f);
    m_flying = false;
    if (m_physComponent != nullptr)
    {
        m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
        m_physComponent->resetForces();
    }
    m_dragForce = Vec2d(0.0f, 0.0f);
    m_lastCheckPos = Vec2d(0.0f, 0.0f);
    m_blockCount = 0;
}

void QD2_BulletAIComponent::start()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_inert || t == nullptr || m_actor == nullptr)
        return;
    takeOff(t);
}

// Shows the bullet, tells the tutorial and the spawner, and sends it off along
// the actor's facing with full health and no speed.
void QD2_BulletAIComponent::takeOff(const QD2_BulletAIComponent_Template* t)
{
    m_actor->setEnabled(true);
    EventTutoSuccess tuto;
    sendEvent(m_actor, tuto);
    if (!t->m_undelaySpawnOnDelayedDeath)
    {
        EventUndelaySpawn undelay;
        sendEvent(m_actor, undelay);
    }
    setNormalBehavior();
    if (const AIComponent_Template* ai = getAITemplate())
        m_health = ai->m_health;
    m_physComponent->setDisabled(false);
    m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
    setDirection(AIUtils::getLookDir(m_actor->getAngle(), m_actor->isFlipped()));
}

void QD2_BulletAIComponent::setGravityMultipliers(f32 multiplier)
{
    if (m_stickComponent != nullptr)
        m_stickComponent->setGravityMultiplier(multiplier);
    if (m_physComponent != nullptr)
        m_physComponent->setGravityMultiplier(multiplier);
}

void QD2_BulletAIComponent::setSleepBehavior()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    switchTo(Bhv_Sleep);
    if (t != nullptr && t->m_disableTouchOnDeath && m_touchDisabledSent)
    {
        EventDisableDRCInteraction enable;
        enable.setDisable(false);
        sendEvent(m_actor, enable);
        m_touchDisabledSent = false;
    }
    setGravityMultipliers(0.0f);
}

void QD2_BulletAIComponent::setAppearBehavior()
{
    switchTo(Bhv_Appear);
    if (m_physComponent != nullptr)
        m_physComponent->setDisabled(false);
    setGravityMultipliers(0.0f);
}

void QD2_BulletAIComponent::setNormalBehavior()
{
    switchTo(Bhv_Fly);
    if (Actor* prisoner = m_prisoner.getActor())
        prisoner->setEnabled(true);
    setGravityMultipliers(1.0f);
}

void QD2_BulletAIComponent::resetToInitPos()
{
    reset();
    if (m_actor != nullptr)
    {
        m_actor->setPos(m_actor->getWorldInitialPos());
        m_actor->setAngle(m_actor->getWorldInitialRot());
    }
    if (m_stickComponent != nullptr)
    {
        m_stickComponent->setSpeed(Vec2d(0.0f, 0.0f));
        m_stickComponent->resetForces();
    }
    m_moveDirection = Vec2d(0.0f, 0.0f);
}

void QD2_BulletAIComponent::wakeUp()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (t != nullptr && t->m_shieldSystemUser && m_actor != nullptr)
        activateGlobalShieldSystemUsers(ActorRef(m_actor->getRef()), false);
    start();
    m_flying = true;
}

void QD2_BulletAIComponent::fadeOut()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    EventShow show(0.0f, t != nullptr ? t->m_fadeDuration : 0.0f);
    sendEvent(m_actor, show);
}

void QD2_BulletAIComponent::die(bool withDeathAnim)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    m_health = 0;
    if (t == nullptr || m_actor == nullptr)
        return;
    if (!isDying())
    {
        if (t->m_disableTouchOnDeath)
        {
            EventDisableDRCInteraction disable;
            disable.setDisable(true);
            sendEvent(m_actor, disable);
            m_touchDisabledSent = true;
        }
        QD2_EventDigEnable dig;
        dig.setEnable(true);
        dig.setRadius(-1.0f);
        sendEvent(m_actor, dig);
        if (m_physComponent != nullptr)
            m_physComponent->setDisabled(true);
        if (m_phantomComponent != nullptr)
            m_phantomComponent->setCollisionDisabled(true);
        if (const PhantomDetectorComponent* detector = m_actor->GetComponent<PhantomDetectorComponent>())
        {
            // A copy: the receivers may change the detector's list.
            const ActorList inside = detector->getActorsInside();
            const Vec2d from = m_actor->get2DPos();
            for (const ActorRef& ref : inside)
            {
                Actor* other = ref.getActor();
                if (other == nullptr)
                    continue;
                LKF_EventHit hit;
                hit.setHitType(HitType::explosion);
                hit.setAvoidable(true);
                hit.setSameDepthOnly(true);
                hit.setSender(m_actor->getRef());
                hit.setActivator(m_actor->getRef());
                hit.setOrigin(from);
                hit.setDirectionBetween(from, other->get2DPos());
                other->onEvent(&hit);
            }
        }
        if (t->m_disablePolylineOnDeath && m_polylineComponent != nullptr)
            m_polylineComponent->setDisabled(true);
        switchTo(withDeathAnim ? Bhv_Death : Bhv_Vanish);
        m_dragging = false;
        if (Actor* prisoner = m_prisoner.getActor())
            prisoner->setEnabled(false);
        m_prisoner = ActorRef();
    }
    if (t->m_bindToCamera)
        if (CameraControllerManager* camera = CameraControllerManager::getManagerFromId(1))
            camera->unbindObject(m_actor);
    m_flying = false;
    unregisterCameraSubject();
    if (ActorSpawnComponent* spawn = m_actor->GetComponent<ActorSpawnComponent>())
        spawn->clear(false);
}

void QD2_BulletAIComponent::directDestroy()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_actor == nullptr)
        return;
    if (t != nullptr && t->m_bindToCamera)
        if (CameraControllerManager* camera = CameraControllerManager::getManagerFromId(1))
            camera->unbindObject(m_actor);
    unregisterCameraSubject();
    if (ActorSpawnComponent* spawn = m_actor->GetComponent<ActorSpawnComponent>())
        spawn->clear(true);
    if (m_actor->hasStatus(Pickable::Status_LevelData))
        m_actor->setEnabled(false);
    else
        m_actor->requestDestruction();
}

// ---- frame update

void QD2_BulletAIComponent::Update(f32 dt)
{
    QD2_AIComponent::Update(dt);
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_inert || t == nullptr || m_actor == nullptr)
        return;
    if (t->m_checkOutOfScreen)
        checkOutOfScreen(dt);
    if (isDying())
        return;
    if (m_health <= 0)
    {
        setAnimInput(drcDeathInput(), 1.0f);
        die(true);
        return;
    }
    if (m_touchKillTimer > 0.0f)
    {
        m_touchKillTimer -= dt;
        if (m_touchKillTimer <= 0.0f)
        {
            setAnimInput(drcDeathInput(), 1.0f);
            die(true);
        }
    }
    if (m_samplePending)
    {
        m_samplePending = false;
        m_dragForce = computeDragForce(m_touchWorld, dt);
    }
    static const StringID s_swimRegion("SWIM");
    if (t->m_dieInSwimRegion &&
        AIUtils::getPolylineRegion(DepthRange(m_actor->getDepth()), s_swimRegion, m_actor->get2DPos()) != nullptr)
    {
        die(true);
        return;
    }
    if (t->m_limitedLifetime && !m_dragging)
    {
        m_lifetimeTimer -= dt;
        if (m_lifetimeTimer < 0.0f)
        {
            if (t->m_fadeOnVanish)
                fadeOut();
            die(false);
            return;
        }
    }
    updateDragForce(dt);
    updateDragAngle(dt);
    updateBlockOnNPCCollision(dt);
    updateMovement(dt);
    updateDragPosition();
    m_collisionDelayTimer = std::max(m_collisionDelayTimer - dt, 0.0f);
    checkNoseCollisions();
    updateCamera(dt);
    updateDelayKillTimer(dt);
    updatePrisonerPosition();
}

void QD2_BulletAIComponent::checkOutOfScreen(f32 dt)
{
    const CameraControllerManager* camera = CameraControllerManager::getManagerFromId(1);
    if (camera == nullptr)
        return;
    if (m_actor->getAABB().checkOverlap(camera->getScreenAABB()))
    {
        m_seenOnScreen = true;
        return;
    }
    if (m_seenOnScreen)
    {
        directDestroy();
        return;
    }
    m_offScreenTimer -= dt;
    if (m_offScreenTimer <= 0.0f)
        directDestroy();
}

void QD2_BulletAIComponent::updateCamera(f32 dt)
{
    updateCameraRegistration();
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_slots[Bhv_Appear] == nullptr || !t->m_respawnWhenOffScreen)
        return;
    const CameraControllerManager* camera = CameraControllerManager::getManagerFromId(1);
    const bool visible = camera == nullptr || m_actor->getAABB().checkOverlap(camera->getScreenAABB());
    m_offScreenTime = visible ? 0.0f : m_offScreenTime + dt;
    if (m_offScreenTime >= t->m_offScreenRespawnDelay)
    {
        setAppearBehavior();
        if (t->m_returnToStart)
            resetToInitPos();
    }
}

void QD2_BulletAIComponent::updateCameraRegistration()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_cameraSubject)
        return;
    const bool wanted = t->m_cameraSubjectAlways && m_cameraRegistrationAllowed && m_flying;
    if (wanted && !m_cameraRegistered)
    {
        CameraControllerManager::registerSubject(k_cameraManagers, m_actor->getRef(), t->m_cameraSubjectWeight, false,
                                                 false, m_subjectActive, true);
        m_cameraRegistered = true;
    }
    else if (!wanted && m_cameraRegistered)
        unregisterCameraSubject();
}

void QD2_BulletAIComponent::unregisterCameraSubject()
{
    if (!m_cameraRegistered || m_actor == nullptr)
        return;
    CameraControllerManager::unregisterSubject(k_cameraManagers, m_actor->getRef());
    m_cameraRegistered = false;
}

void QD2_BulletAIComponent::updateDelayKillTimer(f32 dt)
{
    if (!isCurrent(Bhv_DelayedDeath))
        return;
    if (m_delayedDeathTimer > 0.0f)
        m_delayedDeathTimer -= dt;
    if (m_delayedDeathTimer <= 0.0f && m_slots[Bhv_Death] != nullptr && !isCurrent(Bhv_Death))
        switchTo(Bhv_Death);
}

// ---- the global shield group

const vector<ActorRef>& QD2_BulletAIComponent::getGlobalShieldSystemUsers()
{
    return shieldUsers();
}

const ActorRef& QD2_BulletAIComponent::getGlobalShieldSystemCurrentShield()
{
    return s_currentShield;
}

void QD2_BulletAIComponent::activateGlobalShieldSystemUsers(const ActorRef& self, bool release)
{
    s_currentShield = release ? ActorRef() : self;
    for (const ActorRef& member : shieldUsers())
    {
        if (member == self)
            continue;
        if (Actor* actor = member.getActor())
        {
            QD2_EventShieldGlobalActivation activation(self, release);
            actor->onEvent(&activation);
        }
    }
}

void QD2_BulletAIComponent::unregisterFromGlobalShieldSystem(const ActorRef& ref)
{
    vector<ActorRef>& users = shieldUsers();
    for (u32 i = 0; i < users.size(); ++i)
    {
        if (users[i] != ref)
            continue;
        users[i] = users[users.size() - 1];
        users.pop_back();
        break;
    }
    if (s_currentShield == ref)
        s_currentShield = ActorRef();
}

// ---- flight

void QD2_BulletAIComponent::setDirection(const Vec2d& dir)
{
    reset();
    m_baseDirection = dir;
    m_moveDirection = dir;
    if (m_physComponent != nullptr)
        m_physComponent->setSpeed(dir * getFlightSpeed());
    if (m_actor != nullptr)
    {
        f32 angle = std::atan2(dir.y, dir.x);
        if (m_actor->isFlipped())
            angle -= MTH_PI;
        m_actor->setAngle(angle);
    }
}

void QD2_BulletAIComponent::processEventSetDirection(const QD2_EventSetDirection* event)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (isDying() || m_actor == nullptr)
        return;
    setNormalBehavior();
    EventUndelaySpawn undelay;
    sendEvent(m_actor, undelay);
    setDirection(event->getDirection());
    if (t->m_bindToCamera)
        if (CameraControllerManager* camera = CameraControllerManager::getManagerFromId(1))
            camera->bindObject(m_actor, false, false);
    m_flying = true;
    m_launcherRef = event->getSender();
    EventSetOriginalSender original;
    original.setSender(m_actor->getRef());
    original.setOriginalSender(m_launcherRef);
    sendEvent(m_actor, original);
    if (event->getSweep())
    {
        m_sweepPending = true;
        m_prevNosePos = m_actor->get2DPos() - event->getDirection();
    }
}

void QD2_BulletAIComponent::updateMovement(f32 dt)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_physComponent == nullptr || t == nullptr || m_actor == nullptr || m_currentBehavior == nullptr ||
        isCurrent(Bhv_Launch) || isCurrent(Bhv_Sleep) || isCurrent(Bhv_Appear) || !(dt > 0.0f))
        return;
    const Vec2d target = m_moveDirection * getFlightSpeed();
    const Vec2d speed = m_physComponent->getSpeed();
    Vec2d force = (target - speed) / dt + m_dragForce / dt;
    if (t->m_blockOnActors)
        force = changeforceAccordingToNPC(force, dt);
    if (isCurrent(Bhv_DelayedDeath))
        force -= m_gravity * t->m_delayedDeathGravityFactor;
    else
        force -= m_gravity;
    m_physComponent->addForce(force);

    f32 angle = std::atan2(m_baseDirection.y, m_baseDirection.x);
    if (t->m_dragRotatesDirection)
    {
        if (m_dragging)
            m_keptDragAngle = m_dragAngle;
        angle += m_keptDragAngle;
        m_moveDirection = Vec2d(std::cos(angle), std::sin(angle));
    }
    else
        angle += m_dragAngle;
    if (m_actor->isFlipped())
        angle -= MTH_PI;
    m_actor->setAngle(angle);
}

// ---- touch

void QD2_BulletAIComponent::firstTouchStep()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!m_firstTouchPending || !t->m_triggerOnFirstTouch)
        return;
    m_flying = true;
    EventTrigger trigger;
    trigger.setActivated(true);
    trigger.setSender(m_actor->getRef());
    m_firstTouchPending = false;
    sendEvent(m_actor, trigger);
}

void QD2_BulletAIComponent::wakeUpTest()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!m_touched && t->m_startAsleep && (isCurrent(Bhv_Sleep) || isCurrent(Bhv_Appear)))
        wakeUp();
    m_touched = true;
}

void QD2_BulletAIComponent::startTouchKillTimer()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_touchKillTimer == 0.0f && t->m_touchKillDelay != 0.0f)
        m_touchKillTimer = t->m_touchKillDelay;
}

void QD2_BulletAIComponent::processTapped(EventDRCTapped* event)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_touchEnabled)
        return;
    firstTouchStep();
    event->setResult(4u);
    m_dragging = true;
    m_dragRamp = 0.0f;
    m_touchStartScreen = event->getScreenPos();
    m_touchScreen = event->getScreenPos();
    m_touchWorld = event->getWorldPos();
    m_samplePending = true;
    wakeUpTest();
}

void QD2_BulletAIComponent::processSwiped(EventDRCSwiped* event)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_touchEnabled)
        return;
    firstTouchStep();
    if (isDying())
        return;
    if (!m_dragging)
    {
        if (m_touched)
        {
            wakeUpTest();
            return;
        }
        m_dragging = true;
        m_dragRamp = 0.0f;
        m_touchStartScreen = event->getScreenPos();
    }
    event->setResult(4u);
    m_touchWorld = event->getWorldPos();
    m_touchScreen = event->getScreenPos();
    m_samplePending = true;
    startTouchKillTimer();
    wakeUpTest();
}

void QD2_BulletAIComponent::processHold(EventDRCHold* event)
{
    firstTouchStep();
    if (isDying())
        return;
    if (!m_dragging)
    {
        if (m_touched)
            return;
        m_dragging = true;
        m_dragRamp = 0.0f;
    }
    event->setResult(4u);
    m_touchWorld = event->getWorldPos();
    m_touchScreen = event->getScreenPos();
    m_touchStartScreen = event->getScreenPos();
    m_samplePending = true;
    startTouchKillTimer();
    m_touched = true;
}

void QD2_BulletAIComponent::processSwipeEnd()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_touchEnabled)
        return;
    m_dragging = false;
    m_touched = false;
    m_firstTouchPending = true;
    if (t->m_touchKillDelay != 0.0f)
        m_touchKillTimer = 0.0f;
    if (t->m_dieOnSwipeEnd)
        m_health = 0;
}

Vec2d QD2_BulletAIComponent::computeDragOffset(f32 dt)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_dragRamp == 1.0f)
    {
        m_dragPoint.y += t->m_dragRaise;
        return Vec2d(0.0f, 0.0f);
    }
    // The gesture's speed needs a step to divide by; without one the ramp
    // and the smoothed speed stay as they are.
    View* view = View::m_currentView != nullptr ? View::m_currentView : View::m_mainView;
    if (dt > 0.0f && view != nullptr && m_actor != nullptr)
    {
        Vec3d a(0.0f, 0.0f, 0.0f);
        Vec3d b(0.0f, 0.0f, 0.0f);
        if (view->compute2DTo3D(m_touchStartScreen, m_actor->getDepth(), a) &&
            view->compute2DTo3D(m_touchScreen, m_actor->getDepth(), b))
        {
            const f32 dx = b.x - a.x;
            const f32 dy = b.y - a.y;
            const f32 dz = b.z - a.z;
            const f32 s = std::sqrt(dx * dx + dy * dy + dz * dz);
            const f32 speed = (m_touchSpeed + s / dt * 0.01f) * 0.5f;
            if (std::isfinite(speed))
            {
                m_touchSpeed = speed;
                const f32 c = std::min(m_touchSpeed, 20.0f);
                if (c >= 0.0f)
                    m_dragRamp = std::min(m_dragRamp + c / 20.0f * 5.0f * dt, 1.0f);
            }
        }
    }
    m_dragPoint.y += t->m_dragRaise * m_dragRamp;
    return Vec2d(0.0f, 0.0f);
}

Vec2d QD2_BulletAIComponent::computeDragForce(const Vec3d& point, f32 dt)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (t == nullptr || !t->m_touchDrag || m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    m_dragPoint = Vec2d(point.x, point.y);
    computeDragOffset(dt);
    const Vec2d d = m_dragPoint - m_actor->get2DPos();
    const f32 maxDistance = t->m_dragMaxDistance;
    // No distance to reach full strength: the pull stays as it was.
    if (!(maxDistance > 0.0f))
        return m_dragForce;
    Vec2d force(0.0f, 0.0f);
    if (d.x > 0.0f)
        force.x = std::min(d.x, maxDistance) / maxDistance * t->m_dragForceRight;
    else if (d.x < 0.0f)
        force.x = -std::min(-d.x, maxDistance) / maxDistance * t->m_dragForceLeft;
    if (d.y > 0.0f)
        force.y = std::min(d.y, maxDistance) / maxDistance * t->m_dragForceUp;
    else if (d.y < 0.0f)
        force.y = -std::min(-d.y, maxDistance) / maxDistance * t->m_dragForceDown;
    if (t->m_dragScaledBySpeed)
        force = force * getFlightSpeed();
    return force;
}

void QD2_BulletAIComponent::updateDragForce(f32 dt)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_touchDrag)
        return;
    if (!m_dragging)
    {
        const f32 len = length(m_dragForce);
        if (len > k_tiny)
        {
            const f32 shrink = std::min(t->m_dragForceDecay * dt, len);
            m_dragForce = m_dragForce * ((len - shrink) / len);
        }
        else
            m_dragForce = Vec2d(0.0f, 0.0f);
        return;
    }
    const CameraControllerManager* camera = CameraControllerManager::getManagerFromId(1);
    AABB visible;
    if (camera == nullptr || !camera->getAABB(m_actor->getDepth(), visible))
        return;
    const f32 y = m_actor->get2DPos().y;
    if ((y > visible.m_max.y - t->m_dragScreenMargin && m_dragForce.y > 0.0f) ||
        (y < visible.m_min.y + t->m_dragScreenMargin && m_dragForce.y < 0.0f))
        m_dragForce.y = 0.0f;
}

void QD2_BulletAIComponent::updateDragAngle(f32 dt)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_touchDrag)
        return;
    f32 target = 0.0f;
    if (length(m_dragForce) > k_tiny)
    {
        const Vec2d& b = m_baseDirection;
        const Vec2d& f = m_dragForce;
        const f32 q = f.y * b.x - f.x * b.y;
        f32 divisor = t->m_dragForceDown;
        if (t->m_dragScaledBySpeed)
            divisor *= getFlightSpeed();
        // Without a downward strength there is no scale for the tilt: it
        // stays as it is.
        if (divisor == 0.0f)
            return;
        target = (std::fabs(q) * length(b) / divisor) * t->m_dragMaxAngle * signOf(q) * signOf(dot(b, f));
        if (!std::isfinite(target))
            return;
    }
    const f32 next = m_dragAngle + dt * 10.0f * (target - m_dragAngle);
    if (std::isfinite(next))
        m_dragAngle = next;
}

void QD2_BulletAIComponent::updateDragPosition()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (!t->m_touchDrag || !m_dragging)
        return;
    QD2_EventDRCGrab grab;
    grab.setGrabbed(true);
    grab.setDragged(true);
    grab.setPosition(m_actor->get2DPos());
    sendEvent(m_actor, grab);
}

void QD2_BulletAIComponent::addBlockContact(const Vec2d& dir, f32 distance)
{
    if (m_blockCount >= MaxBlockContacts)
        return;
    m_blockDirections[m_blockCount] = dir;
    m_blockDistances[m_blockCount] = distance;
    ++m_blockCount;
}

void QD2_BulletAIComponent::updateBlockOnNPCCollision(f32)
{
    m_blockCount = 0;
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    const PhysWorld* world = PhysWorld::getptr();
    if (!t->m_blockOnActors || m_blockShapeCopy == nullptr || world == nullptr)
        return;
    const Vec2d pos = m_actor->get2DPos();
    PhysContactsContainer contacts;
    world->collidePhantoms(pos, pos, m_actor->getAngle(), m_blockShapeCopy, m_actor->getDepth(), PhantomFilter,
                           contacts);
    for (const SCollidableContact& contact : contacts)
    {
        Actor* other = AIUtils::getActor(contact.m_ownerRef);
        if (other == nullptr || other == m_actor)
            continue;
        EventQueryIsDead dead;
        other->onEvent(&dead);
        if (dead.getIsDead())
            continue;
        if ((FactionManager_Template::getInteractions(m_faction, AIUtils::getFaction(other)) & (1u << 6)) == 0)
            continue;
        const Vec2d diff = other->get2DPos() - pos;
        const f32 distance = length(diff);
        addBlockContact(distance > 0.0f ? diff / distance : diff, distance);
    }
}

Vec2d QD2_BulletAIComponent::changeforceAccordingToNPC(const Vec2d& force, f32 dt) const
{
    if (m_blockCount == 0 || m_physComponent == nullptr)
        return force;
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    f32 radius = 1.0f;
    if (const auto* circle =
            IRTTIObject::SafeDynamicCast<const PhysShapeCircle>(m_blockShapeCopy, PhysShapeCircle::GetClassCRCStatic()))
        radius = circle->getRadius();
    const f32 inner = radius * t->m_blockInnerRatio;
    // No band between the inner radius and the shape's: no push-back to
    // spread over it.
    if (!(radius - inner > 0.0f) || !(dt > 0.0f))
        return force;
    const Vec2d speed = m_physComponent->getSpeed();
    Vec2d result = force;
    for (u32 i = 0; i < m_blockCount; ++i)
    {
        const Vec2d& u = m_blockDirections[i];
        const f32 k = (radius - std::min(std::max(m_blockDistances[i], inner), radius)) / (radius - inner);
        const f32 vu = dot(speed, u);
        if (vu >= 0.0f)
            result -= u * (vu * k / dt);
        const f32 fu = dot(force, u);
        if (fu >= 0.0f)
            result -= u * (fu * k);
    }
    return result;
}

// ---- collisions

void QD2_BulletAIComponent::checkNoseCollisions()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    const Vec2d nose = m_actor->get2DPos() +
                       AIUtils::getLookDir(m_actor->getAngle(), m_actor->isFlipped()) * (t->m_noseOffset * scaleX());
    const bool none = m_prevNosePos.x == 0.0f && m_prevNosePos.y == 0.0f;
    checkCollisions(none ? nose : m_prevNosePos, nose);
    m_sweepPending = false;
    m_prevNosePos = nose;
}

void QD2_BulletAIComponent::checkCollisions(const Vec2d& from, const Vec2d& to)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (m_collisionDelayTimer > 0.0f || m_hitsDisabled || t == nullptr || m_actor == nullptr)
        return;
    const PhysWorld* world = PhysWorld::getptr();
    if (world == nullptr)
        return;
    const f32 radius = t->m_noseRadius * scaleX();
    PhysShapeCircle circle;
    PhysShapePolygon box;
    const PhysShape* shape = &circle;
    Vec2d start = from;
    const Vec2d path = from - to;
    const f32 pathLength = length(path);
    if (t->m_useNoseShape && m_noseShapeCopy != nullptr)
        shape = m_noseShapeCopy;
    else if (m_sweepPending && pathLength > k_tiny)
    {
        const Vec2d corners[] = {Vec2d(0.0f, radius * 0.5f), Vec2d(0.0f, -radius * 0.5f),
                                 Vec2d(-pathLength, -radius * 0.5f), Vec2d(-pathLength, radius * 0.5f)};
        box.setPoints(corners, 4);
        box.setFlipped(m_actor->isFlipped());
        shape = &box;
        start = to;
    }
    else
        circle.setRadius(radius);

    PhysContactsContainer contacts;
    if (t->m_collideWithEnvironment)
        world->checkEncroachment(start, to, m_actor->getAngle(), shape, EnvironmentFilter, m_actor->getDepth(),
                                 contacts);
    if (t->m_collideWithPhantoms)
        world->collidePhantoms(start, to, m_actor->getAngle(), shape, m_actor->getDepth(), PhantomFilter, contacts);

    const Actor* launcher = AIUtils::getActor(m_launcherRef);
    for (const SCollidableContact& contact : contacts)
    {
        if (isDying())
            break;
        if (PolyLine* polyline = AIUtils::getPolyLine(contact.m_ownerRef))
        {
            Actor* owner = polyline->getOwnerActor().getActor();
            if (owner == m_actor || isCurrent(Bhv_Launch))
                continue;
            if (!t->m_ignoreEdgeMaterial && contact.m_edgeIndex != SCollidableContact::NoEdge &&
                contact.m_edgeIndex < polyline->getPosCount())
            {
                const PolyLineEdge& edge = polyline->getEdgeAt(contact.m_edgeIndex);
                if (edge.getGameMaterial() == nullptr)
                    edge.updateMaterialCache();
                const GameMaterial_Template* material = edge.getGameMaterial();
                if (material != nullptr && !material->isSolid())
                    continue;
            }
            if (t->m_environmentHitNeedsVelocity && !(dot(contact.m_normal, m_physComponent->getSpeed()) > 0.0f))
                continue;
            if (t->m_environmentHitNeedsDirection && !(dot(contact.m_normal, m_moveDirection) > 0.0f))
                continue;
            bool withDeathAnim = true;
            if (owner != nullptr)
            {
                if (QD2_BulletAIComponent* other = owner->GetComponent<QD2_BulletAIComponent>())
                {
                    const QD2_BulletAIComponent_Template* ot = other->getBulletTemplate();
                    if (ot != nullptr && ot->m_notifyPlatformHit)
                    {
                        QD2_EventFlyingPlatformReaction reaction;
                        reaction.setSender(m_actor->getRef());
                        owner->onEvent(&reaction);
                    }
                }
                if (owner == launcher)
                    continue;
                if (t->m_fadeOnVanish)
                {
                    fadeOut();
                    withDeathAnim = false;
                }
            }
            m_environmentDeath = true;
            if (t->m_dieOnContact)
                die(withDeathAnim);
            break;
        }
        Actor* other = AIUtils::getActor(contact.m_ownerRef);
        if (other == nullptr || other == m_actor)
            continue;
        if (!t->m_collideWithActors || other == launcher)
            continue;
        EventQueryIsDead dead;
        other->onEvent(&dead);
        if (dead.getIsDead())
            continue;
        const u32 faction = AIUtils::getFaction(other);
        const u32 interactions = FactionManager_Template::getInteractions(faction, m_faction);
        if ((interactions & (1u << 3)) != 0 && t->m_ignoreFriendlyActors)
            continue;
        bool withDeathAnim = true;
        if (faction == 2u && t->m_vanishOnFaction2)
            withDeathAnim = false;
        else
        {
            if (faction == 2u)
            {
                if (t->m_punchFaction2)
                    sendDeathStim(other);
            }
            else if ((interactions & (1u << 2)) == 0)
                continue;
            if (t->m_punchOnContact || m_sweepPending)
            {
                sendDeathStim(other);
                if (!t->m_dieAfterPunch)
                    continue;
            }
        }
        if (t->m_dieOnContact)
            die(withDeathAnim);
        break;
    }
    m_lastCheckPos = m_actor->get2DPos();
}

void QD2_BulletAIComponent::sendDeathStim(Actor* target)
{
    if (target == nullptr || m_actor == nullptr)
        return;
    PunchStim punch;
    punch.setSender(m_actor->getRef());
    punch.setHitSource(m_launcherRef);
    punch.setFaction(m_faction);
    punch.setHitPos(m_actor->getPos());
    const Vec2d pos = m_actor->get2DPos();
    punch.setPos(pos);
    const bool none = m_lastCheckPos.x == 0.0f && m_lastCheckPos.y == 0.0f;
    punch.setPrevPos(none ? pos : m_lastCheckPos);
    punch.setAngle(m_actor->getAngle());
    punch.setDepth(m_actor->getDepth());
    punch.setDirection(Vec2d(0.0f, 1.0f));
    punch.setHitLevel(1u);
    punch.setPunchType(PunchType_HurtingBounce);
    target->onEvent(&punch);
}

void QD2_BulletAIComponent::processHit(HitStim* stim)
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    if (stim == nullptr || t == nullptr || m_actor == nullptr)
        return;
    if (t->m_ignoreHits || isDying() || isCurrent(Bhv_Launch))
        return;
    const bool touch = stim->IsClassCRC(TouchStim::GetClassCRCStatic());
    if (!touch && stim->getSender() == m_actor->getRef())
        return;
    if (stim->IsClassCRC(DRCStim::GetClassCRCStatic()) || !AIUtils::isDamageHit(stim, m_faction))
        return;
    if (t->m_ignoreFriendlyHits &&
        (FactionManager_Template::getInteractions(m_faction, stim->getFaction()) & (1u << 3)) != 0)
        return;
    receiveHit(stim, true, 0);
    const ObjectRef sender = stim->getSender();
    if (Actor* hitter = AIUtils::getActor(sender))
    {
        EventHitSuccessful success;
        success.setSender(m_actor->getRef());
        success.setHitFlagA(false);
        success.setHitFlagB(true);
        hitter->onEvent(&success);
    }
    if (m_fxController != nullptr)
    {
        const u32 handle =
            m_fxController->playFeedback(sender, StringID(stim->getActionFromHit()), m_actor->getRef(), StringID());
        m_fxController->setFXPosFromHandle(handle, stim->getHitPos(), true);
    }
    releasePrisoner(ActorRef(sender));
    if (m_health <= 0)
        die(false);
}

void QD2_BulletAIComponent::processEventFlyingPlatformReaction(QD2_EventFlyingPlatformReaction* event)
{
    if (m_fxController == nullptr || m_actor == nullptr)
        return;
    m_platformFxHandle =
        m_fxController->playFeedback(event->getSender(), StringID(Feedback_PlatformHit), m_actor->getRef(), StringID());
    m_fxController->setFXPosFromHandle(m_platformFxHandle, m_actor->getPos(), true);
}

// ---- prisoner

void QD2_BulletAIComponent::searchPrisoner()
{
    if (m_linkComponent == nullptr)
        return;
    for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
    {
        Pickable* object = SceneObjectPathUtils::getObjectFromRelativePath(m_actor, entry.m_path);
        Actor* actor =
            object != nullptr ? IRTTIObject::SafeDynamicCast<Actor>(object, Actor::GetClassCRCStatic()) : nullptr;
        if (actor == nullptr)
            continue;
        QD2_EventQueryPrisoner query;
        query.setSender(m_actor->getRef());
        actor->onEvent(&query);
        if (query.getIsPrisoner())
        {
            m_prisoner = ActorRef(actor->getRef());
            m_prisonerAngleOffset = actor->getAngle() - m_actor->getAngle();
        }
    }
}

void QD2_BulletAIComponent::releasePrisoner(const ActorRef& hitter)
{
    Actor* prisoner = m_prisoner.getActor();
    m_prisoner = ActorRef();
    if (prisoner == nullptr)
        return;
    QD2_EventReleasePrisoner release;
    release.setSender(m_actor->getRef());
    release.setReleaser(hitter);
    release.setReleaseFlag(false);
    prisoner->onEvent(&release);
}

void QD2_BulletAIComponent::updatePrisonerPosition()
{
    const QD2_BulletAIComponent_Template* t = getBulletTemplate();
    Actor* prisoner = m_prisoner.getActor();
    if (prisoner == nullptr || !isCurrent(Bhv_Fly))
        return;
    Vec2d pos = m_actor->get2DPos();
    if (m_animLightComponent != nullptr && t->m_prisonerBone.isValid())
    {
        const i32 bone = m_animLightComponent->getBoneIndex(t->m_prisonerBone);
        Vec2d bonePos(0.0f, 0.0f);
        if (bone >= 0 && m_animLightComponent->getBonePos(u32(bone), bonePos))
            pos = bonePos;
    }
    prisoner->set2DPos(pos);
    prisoner->setAngle(m_actor->getAngle() + m_prisonerAngleOffset);
}
} // namespace ZOR
