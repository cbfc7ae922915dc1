#pragma once

#include "QD2/gameplay_2/AI/Misc/QD2_AIComponent.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"

// A projectile that flies in a straight line and holds its speed against
// gravity: every frame it adds to its PhysComponent the force that brings
// the physical speed to speed x the flight direction and cancels the
// gravity the AI base sampled. A finger on the touch screen pulls it and
// tilts it; its nose ends the flight against the level's edges (never its
// launcher's) and against actors of faction 2; hits reach it as HitStim.
//
// Seven behaviours, made from the template, show each phase: launch (held
// in a launcher), fly, death, vanish, sleep, appear and delayed death. The
// component only switches between them.
//
// A bullet needs a PhysComponent: without one it stays inert (it answers
// no event and does not update) and says so once in the log.

namespace ZOR
{
class EventDRCHold;
class EventDRCSwiped;
class EventDRCTapped;
class EventTrigger;
class LinkComponent;
class PhysComponent;
class PhysShape;
class PolylineComponent;
class QD2_BulletAIComponent_Template;
class QD2_EventDelayKill;
class QD2_EventFlyingPlatformReaction;
class QD2_EventSetDirection;
class QD2_EventUpdateRegisteredSubjectStatus;
class TemplateAIBehavior;

class QD2_BulletAIComponent : public QD2_AIComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BulletAIComponent, QD2_AIComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum BehaviorSlot : u32
    {
        Bhv_Launch = 0,
        Bhv_Fly,
        Bhv_Death,
        Bhv_Vanish,
        Bhv_Sleep,
        Bhv_Appear,
        Bhv_DelayedDeath,
        Bhv_Count
    };
    static constexpr u32 MaxBlockContacts = 15;
    static constexpr f32 OffScreenDelay = 8.0f;
    static constexpr u32 Marker_DeathEnd = 0xD4C076DDu;
    static constexpr u32 Marker_AppearEnd = 0x6D114204u;
    static constexpr u32 Feedback_PlatformHit = 0x57EB2273u;
    static constexpr u32 EnvironmentFilter = 0x482u;
    static constexpr u32 PhantomFilter = 0x40Eu;

    QD2_BulletAIComponent() = default;
    ~QD2_BulletAIComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override;
    void updateAnimInput() override;

    // ---- added virtual operations, in slot order
    // Pushes the physics towards the target velocity (see the header).
    virtual void updateMovement(f32 dt);
    virtual void processHit(HitStim* stim);

    // ---- life cycle
    void reset();
    void start();
    void setSleepBehavior();
    void setAppearBehavior();
    void setNormalBehavior();
    void resetToInitPos();
    void wakeUp();
    void die(bool withDeathAnim);
    void directDestroy();
    bool isDying() const;

    // ---- flight and touch
    void setDirection(const Vec2d& dir);
    void processEventSetDirection(const QD2_EventSetDirection* event);
    void processTapped(EventDRCTapped* event);
    void processSwiped(EventDRCSwiped* event);
    void processSwipeEnd();
    void processHold(EventDRCHold* event);
    Vec2d computeDragForce(const Vec3d& point, f32 dt);
    Vec2d computeDragOffset(f32 dt);
    void updateDragForce(f32 dt);
    void updateDragAngle(f32 dt);
    void updateDragPosition();
    void updateBlockOnNPCCollision(f32 dt);
    Vec2d changeforceAccordingToNPC(const Vec2d& force, f32 dt) const;

    // ---- collisions and hits
    void checkNoseCollisions();
    void checkCollisions(const Vec2d& from, const Vec2d& to);
    void sendDeathStim(Actor* target);
    void releasePrisoner(const ActorRef& hitter);
    void updatePrisonerPosition();
    void processEventFlyingPlatformReaction(QD2_EventFlyingPlatformReaction* event);

    // ---- the global shield group
    static void unregisterFromGlobalShieldSystem(const ActorRef& ref);
    static void activateGlobalShieldSystemUsers(const ActorRef& self, bool release);
    static const vector<ActorRef>& getGlobalShieldSystemUsers();
    static const ActorRef& getGlobalShieldSystemCurrentShield();

    const QD2_BulletAIComponent_Template* getBulletTemplate() const;
    AIBehavior* getBehaviorSlot(BehaviorSlot slot) const { return m_slots[slot]; }
    // The flight speed: the override when above 0, else the template's.
    f32 getFlightSpeed() const;
    f32 getSpeedOverride() const { return m_speedOverride; }
    void setSpeedOverride(f32 speed) { m_speedOverride = speed; }
    // The flight direction (its length is kept until steering turns it).
    const Vec2d& getDirection() const { return m_moveDirection; }
    const Vec2d& getBaseDirection() const { return m_baseDirection; }
    const ObjectRef& getLauncherRef() const { return m_launcherRef; }
    bool isFlying() const { return m_flying; }
    bool isDragging() const { return m_dragging; }
    bool isTouched() const { return m_touched; }
    bool getEnvironmentDeath() const { return m_environmentDeath; }
    bool isInert() const { return m_inert; }
    const Vec2d& getDragForce() const { return m_dragForce; }
    void setDragForce(const Vec2d& force) { m_dragForce = force; }
    f32 getDragAngle() const { return m_dragAngle; }
    f32 getTouchSpeed() const { return m_touchSpeed; }
    const Vec2d& getDragPoint() const { return m_dragPoint; }
    f32 getOffScreenTimer() const { return m_offScreenTimer; }
    bool wasSeenOnScreen() const { return m_seenOnScreen; }
    f32 getLifetimeTimer() const { return m_lifetimeTimer; }
    const ActorRef& getPrisoner() const { return m_prisoner; }
    bool isCameraRegistered() const { return m_cameraRegistered; }
    u32 getBlockContactCount() const { return m_blockCount; }
    // Adds a block contact (a unit direction towards the blocker and its
    // distance); beyond the list's size it is dropped.
    void addBlockContact(const Vec2d& dir, f32 distance);

private:
    void switchTo(BehaviorSlot slot);
    bool isCurrent(BehaviorSlot slot) const;
    void fadeOut();
    void checkOutOfScreen(f32 dt);
    void updateCamera(f32 dt);
    void updateCameraRegistration();
    void unregisterCameraSubject();
    void updateDelayKillTimer(f32 dt);
    void processEventTrigger(const EventTrigger* trigger);
    void processAnimGameplayEvent(u32 marker);
    void processEventDelayKill(const QD2_EventDelayKill* event);
    void processEventUpdateRegisteredSubjectStatus(const QD2_EventUpdateRegisteredSubjectStatus* event);
    void firstTouchStep();
    void wakeUpTest();
    void startTouchKillTimer();
    void takeOff(const QD2_BulletAIComponent_Template* t);
    void setGravityMultipliers(f32 multiplier);
    void searchPrisoner();
    void setAnimInput(const StringID& name, f32 value);
    f32 scaleX() const;

    AIBehavior* m_slots[Bhv_Count] = {};
    PhysComponent* m_physComponent = nullptr;
    PolylineComponent* m_polylineComponent = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    bool m_inert = false;
    f32 m_speedOverride = 0.0f;

    ObjectRef m_launcherRef;
    Vec2d m_baseDirection = Vec2d(0.0f, 0.0f);
    Vec2d m_moveDirection = Vec2d(0.0f, 0.0f);
    f32 m_keptDragAngle = 0.0f;
    f32 m_lifetimeTimer = 0.0f;
    f32 m_collisionDelayTimer = 0.0f;
    bool m_environmentDeath = false;
    Vec2d m_lastCheckPos = Vec2d(0.0f, 0.0f);
    bool m_seenOnScreen = false;
    f32 m_offScreenTimer = OffScreenDelay;
    Vec2d m_prevNosePos = Vec2d(0.0f, 0.0f);

    bool m_dragging = false;
    bool m_touched = false;
    Vec2d m_dragForce = Vec2d(0.0f, 0.0f);
    f32 m_dragAngle = 0.0f;
    Vec2d m_touchStartScreen = Vec2d(0.0f, 0.0f);
    Vec2d m_touchScreen = Vec2d(0.0f, 0.0f);
    Vec3d m_touchWorld = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_samplePending = false;
    Vec2d m_dragPoint = Vec2d(0.0f, 0.0f);
    f32 m_dragRamp = 0.0f;
    f32 m_touchSpeed = 0.0f;

    bool m_cameraRegistered = false;
    f32 m_offScreenTime = 0.0f;
    f32 m_delayedDeathTimer = 0.0f;
    f32 m_touchKillTimer = 0.0f;

    PhysShape* m_roofShapeCopy = nullptr;
    PhysShape* m_blockShapeCopy = nullptr;
    PhysShape* m_riderShapeCopy = nullptr;
    PhysShape* m_noseShapeCopy = nullptr;

    Vec2d m_blockDirections[MaxBlockContacts];
    f32 m_blockDistances[MaxBlockContacts] = {};
    u32 m_blockCount = 0;

    ActorRef m_prisoner;
    f32 m_prisonerAngleOffset = 0.0f;
    bool m_sweepPending = false;
    bool m_subjectActive = true;
    bool m_touchDisabledSent = false;
    bool m_firstTouchPending = true;
    bool m_cameraRegistrationAllowed = true;
    bool m_flying = false;
    bool m_listening = false;
    u32 m_platformFxHandle = 0xFFFFFFFFu;
};

class QD2_BulletAIComponent_Template : public QD2_AIComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BulletAIComponent_Template, QD2_AIComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_BulletAIComponent)

public:
    QD2_BulletAIComponent_Template() = default;
    ~QD2_BulletAIComponent_Template() override;

    // Owned; in the order of QD2_BulletAIComponent::BehaviorSlot.
    TemplateAIBehavior* m_behaviors[QD2_BulletAIComponent::Bhv_Count] = {};
    f32 m_speed = 2.0f;
    f32 m_lifetime = 5.0f;
    bool m_collideWithEnvironment = true;
    bool m_collideWithPhantoms = true;
    bool m_environmentHitNeedsVelocity = false;
    bool m_environmentHitNeedsDirection = false;
    f32 m_collisionDelay = 0.0f;
    f32 m_noseOffset = 1.0f;
    f32 m_noseRadius = 1.0f;
    bool m_punchOnContact = false;
    bool m_dieAfterPunch = true;
    bool m_bindToCamera = false;
    bool m_ignoreEdgeMaterial = false;
    bool m_disablePolylineOnDeath = true;
    bool m_checkOutOfScreen = false;
    bool m_destroyWhenInactive = true;
    f32 m_dragForceLeft = 1.5f;
    f32 m_dragForceRight = 1.5f;
    f32 m_dragForceUp = 1.5f;
    f32 m_dragForceDown = 1.5f;
    f32 m_dragMaxDistance = 6.0f;
    f32 m_dragForceDecay = 2.0f;
    f32 m_dragMaxAngle = 0.785398163f;
    bool m_dragRotatesDirection = false;
    bool m_dragScaledBySpeed = true;
    bool m_ignoreFriendlyHits = false;
    bool m_ignoreFriendlyActors = false;
    bool m_collideWithActors = true;
    bool m_dieOnContact = true;
    bool m_startAsleep = false;
    bool m_limitedLifetime = true;
    Vec2d m_spareVector1 = Vec2d(0.0f, 0.0f);
    Vec2d m_spareVector2 = Vec2d(0.0f, 0.0f);
    f32 m_dragRaise = 1.0f;
    bool m_cameraSubject = false;
    bool m_ignoreHits = false;
    bool m_respawnWhenOffScreen = false;
    bool m_acceptInstantKill = false;
    f32 m_offScreenRespawnDelay = 0.0f;
    bool m_cameraSubjectAlways = false;
    bool m_dieInSwimRegion = true;
    bool m_returnToStart = false;
    f32 m_defaultKillDelay = 0.0f;
    f32 m_delayedDeathGravityFactor = 1.0f;
    f32 m_cameraSubjectWeight = 1.0f;
    bool m_undelaySpawnOnDelayedDeath = false;
    StringID m_prisonerBone;
    bool m_roofCollision = false;
    bool m_blockOnActors = false;
    PhysShape* m_roofShape = nullptr;  // owned
    PhysShape* m_blockShape = nullptr; // owned
    f32 m_blockInnerRatio = 0.0f;
    f32 m_roofInnerRatio = 0.0f;
    bool m_dieOnSwipeEnd = false;
    f32 m_touchKillDelay = 0.0f;
    // The rider settings are read and kept, nothing more: the bullet lays out
    // no places for the players standing on it and puts no support check to
    // them, so it never sends a pedestal release (they ride its polyline like
    // any other).
    bool m_snapRiders = false;
    f32 m_riderSlotHeight = 0.02f;
    StringID m_riderBone;
    bool m_vanishOnFaction2 = false;
    bool m_punchFaction2 = false;
    f32 m_dragScreenMargin = 0.0f;
    bool m_shieldSystemUser = false;
    bool m_platformReactionFeedback = false;
    bool m_riderShapeEnabled = false;
    PhysShape* m_riderShape = nullptr; // owned
    bool m_fadeOnVanish = false;
    f32 m_fadeDuration = 0.0f;
    bool m_useNoseShape = false;
    PhysShape* m_noseShape = nullptr; // owned
    bool m_listenSubjectStatus = false;
    bool m_disableTouchOnDeath = false;
    bool m_touchDrag = true;
    bool m_triggerOnFirstTouch = false;
    bool m_startOnLoad = false;
    bool m_touchEnabled = true;
    bool m_notifyPlatformHit = true;
};
} // namespace ZOR
