#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/AI/EventSender.h"

// The drivable machine of the levels. The player character enters it as a
// usable item (item type 54); while a driver is inside, pad actions and
// touches give a throttle and an aim, two ground rays under the wheels move
// the physics body along the ground and tilt the actor with it, and the
// vehicle plays its animations, effects and sound parameters, runs over
// what enters its phantom, takes hits until it is a wreck, and carries an
// optional mounted weapon (a spawned LKF_Weapon actor bound to the cannon
// bone) and an optional built-in cannon.
//
// The actor must carry a StickToPolylinePhysComponent and a
// CameraModifierComponent; without either the vehicle stays inert (it does
// not drive and does not touch the camera). Every other sibling component
// is optional.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class BasicIKComponent;
class CameraModifierComponent;
class FXControllerComponent;
class LinkComponent;
class LKF_Weapon;
class PhantomDetectorComponent;
class PolyLine;
class SoundComponent;
class StickToPolylinePhysComponent;

class LKF_Vehicle : public LKF_InteractiveGenComponent, public ITouchListener, public LKF_InputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Vehicle, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr f32 k_unsetCoordinate = 3.4028235e38f;
    static constexpr u32 ItemType_Vehicle = 54;
    // Animation ids.
    static constexpr u32 Anim_Stand = 0x9C0936ABu;
    static constexpr u32 Anim_Move = 0x97AD6452u;
    static constexpr u32 Anim_Start = 0x400B680Eu;
    static constexpr u32 Anim_Stop = 0x24516607u;
    static constexpr u32 DriverAnim = 0x470F2840u;
    // A touch released within this time is a tap; held longer it steers.
    static constexpr f32 TapTime = 0.3f;
    static constexpr u32 NoTouch = 0xFFFFFFFFu;

    LKF_Vehicle();
    ~LKF_Vehicle() override;

    void validate(bool& ok) override { ok = true; }
    void onActorLoaded(Pickable::HotReloadType) override {}
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onResourceReady() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    // The feedback pieces take the highlight colour; the vehicle's own actor
    // does not.
    void ComputeFX() override;

    virtual void updateWaterRegion(f32 dt);
    virtual void Reset() { m_hitCount = m_hitPoints; }
    void Receive(u32 controller, f32 value, const StringID& action) override;
    void Receive(const TouchDataList& touches) override;
    virtual void SetDriverInside(bool inside);
    virtual u32 GetHitCount() const { return m_hitCount; }
    virtual void UpdateRTPC();
    virtual void UpdateMove(f32 dt);
    virtual void UpdateAnimation(const Vec2d& newSpeed, const Vec2d& oldSpeed);
    // The built-in cannon: a shell path, the cool-down passed on the system
    // clock and the weapons enabled.
    virtual bool CanFire() const;
    virtual void Fire();
    virtual void PlayFX(const StringID& fxId, i32 boneIndex, bool oneShot, bool alignToBone);

    // ---- what the driver reads
    bool isDriverInside() const { return m_driverInside; }
    // The driver bone's position plus driverZOffset in depth; every
    // coordinate at the float maximum while the bone is not resolved.
    Vec3d getDriverPos() const;
    bool isDriverPosSet() const;
    const StringID& getDriverBoneName() const;
    u32 getDriverBone() const { return static_cast<u32>(m_driverBoneIndex); }
    f32 getDriverZOffset() const;
    f32 getDriverDepthOffset() const { return getDriverZOffset(); }
    f32 getWeaponZOffset() const;
    f32 getWeaponDepthOffset() const { return getWeaponZOffset(); }
    StringID getDriverAnim() const { return StringID(DriverAnim); }
    f32 getDriverAimAngle() const;
    // A mounted weapon and a resolved driver bone: the driver shows.
    bool mustDisplayDriver() const;
    bool displaysDriver() const { return mustDisplayDriver(); }
    // The driver leaves beside the vehicle.
    bool placesDriverOnExit() const { return false; }
    void setDriverSeated(bool seated) { m_driverSeated = seated; }
    bool isDriverSeated() const { return m_driverSeated; }

    // ---- effects, damage and weapons
    LKF_Weapon* getWeapon() const;
    const ActorRef& getWeaponActor() const { return m_weapon; }
    Vec2d GetCannonPos() const;
    void EnabledLinkedFeedbackActors(bool enabled);
    bool PlayAnim(const StringID& anim, f32 rate);
    void PlayHitFX(const StringID& fxId);
    const StringID& getCurrentAnim() const { return m_currentAnim; }
    const StringID& getMainFxId() const { return m_mainFxId; }
    i32 getMainFxHandle() const { return m_mainFxHandle; }
    i32 getHitFxHandle() const { return m_hitFxHandle; }
    const vector<ActorRef, MemoryId::mId_Vector>& getOwnShells() const { return m_ownShells; }
    f64 getLastFireTime() const { return m_lastFireTime; }

    // ---- state read by tests and tools
    f32 getThrottle() const { return m_throttle; }
    f32 getAimAngle() const { return m_aimAngle; }
    f32 getAimRate() const { return m_aimRate; }
    const Vec2d& getPreviousSpeed() const { return m_previousSpeed; }
    const ActorRef& getGroundOwner() const { return m_groundOwner; }
    u32 getHitMask() const { return m_hitMask; }
    void setHitMask(u32 mask) { m_hitMask = mask; }
    bool isWeaponBound() const { return m_weaponBound; }
    bool isMovingFxOn() const { return m_movingFxOn; }
    bool isInert() const { return m_phys == nullptr || m_cameraModifier == nullptr; }

    // ---- instance data
    f32 m_forwardSpeed = 10.0f;
    f32 m_backwardSpeed = 4.0f;
    f32 m_slopeSlideFactor = 0.0f;
    f32 m_slopeThreshold = 0.1f;
    f32 m_coastFactor = 0.95f;
    f32 m_speedInertia = 0.95f;
    f32 m_angleInertia = 0.95f;
    f32 m_aimSpeed = 0.02f;
    f32 m_aimMin = 0.0f;
    f32 m_aimMax = 0.7853982f;
    f32 m_fireCooldown = 2.0f;
    Path m_shellPath;
    Path m_muzzleFxPath;
    f32 m_muzzleFxScale = 1.0f;
    bool m_canDrive = true;
    bool m_canAim = true;
    bool m_weaponEnabled = true;
    bool m_hasWeapon = true;
    bool m_useSuspension = false;
    f32 m_suspensionRate = 1.0f;
    f32 m_suspensionScale = 1.0f;
    u32 m_hitPoints = 0;
    f32 m_maxTilt = 0.7853982f;
    u32 m_fireShake = 2;
    EventSender m_onEnter;
    EventSender m_onExit;
    EventSender m_onHitNoDamage;
    EventSender m_onDamaged;
    EventSender m_onDestroyed;
    f32 m_airDownForce = 2.0f;
    f32 m_touchDeadZone = 4.0f;
    f32 m_spareTouchValues[3] = {100.0f, 2.0f, 100.0f};
    f32 m_touchTargetOffset = 0.0f;

private:
    const class LKF_Vehicle_Template& tpl() const;
    void spawnWeapon();
    void restoreDamageFx();
    void onHit(const class LKF_EventHit& hit);
    void onLockPlayers(const class LKF_EventLockPlayers& lock);
    void onSettings(const class LKF_VehicleSettings_Evt& settings);
    void passToWeapon(Event* event);
    void runOver();
    void bindWeapon();
    void stopListening();
    void announceGround(const ObjectRef& ownerA, const ObjectRef& ownerB, const Vec2d& newSpeed);

    u32 m_hitCount = 0;
    bool m_driverInside = false;
    u32 m_hitMask = 2;
    i32 m_cannonBoneIndex = -1;
    i32 m_engineFxBoneIndex = -1;
    i32 m_climbFxBoneIndex = -1;
    i32 m_driverBoneIndex = -1;
    i32 m_spareBoneIndex = -1;
    bool m_weaponRequested = false;
    bool m_weaponBound = false;

    StringID m_currentAnim;
    StringID m_mainFxId;
    i32 m_mainFxHandle = -1;
    i32 m_hitFxHandle = -1;
    bool m_movingFxOn = false;
    f32 m_lastAngle = 0.0f;
    f32 m_lastTurnRate = 0.0f;
    Vec2d m_previousSpeed = Vec2d(0.0f, 0.0f);
    f32 m_suspensionA = 0.0f;
    f32 m_suspensionB = 0.0f;
    f32 m_throttle = 0.0f;
    ActorRef m_groundOwner;
    f32 m_aimAngle = 0.0f;
    f64 m_lastFireTime = 0.0;
    ActorSpawner m_weaponSpawner;
    ActorSpawner m_shellSpawner;
    ActorSpawner m_muzzleFxSpawner;
    vector<ActorRef, MemoryId::mId_Vector> m_ownShells;
    ActorRef m_weapon;
    SafeArray<ActorRef, 8> m_runOverList;
    ObjectRef m_waterPolyline;
    f64 m_lastInputTime = 0.0;
    f32 m_smoothedSpeed = 0.0f;
    f32 m_smoothedAngle = 0.0f;
    u32 m_steerTouch = NoTouch;
    u32 m_secondTouch = NoTouch;
    f32 m_steerTime = 0.0f;
    f32 m_secondTime = 0.0f;
    Vec2d m_steerPoint = Vec2d(0.0f, 0.0f);
    Vec2d m_touchStart = Vec2d(0.0f, 0.0f);
    bool m_steerHeld = false;
    bool m_secondHeld = false;
    f32 m_aimRate = 0.0f;
    i32 m_lastGroundMaterial = -1;
    bool m_driverSeated = false;
    bool m_savedWeaponEnabled = true;
    bool m_savedCanAim = true;
    bool m_listening = false;

    LinkComponent* m_links = nullptr;
    PhantomDetectorComponent* m_detector = nullptr;
    CameraModifierComponent* m_cameraModifier = nullptr;
    BasicIKComponent* m_ik = nullptr;
    SoundComponent* m_sound = nullptr;
    FXControllerComponent* m_fx = nullptr;
    StickToPolylinePhysComponent* m_phys = nullptr;
    AnimLightComponent* m_anim = nullptr;
};

class LKF_Vehicle_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Vehicle_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Vehicle)
    ZOR_DECLARE_SERIALIZE()

public:
    Vec2d m_cannonOffset = Vec2d(0.0f, 1.5f);
    StringID m_cannonBone;
    Path m_weaponPath;
    f32 m_weaponZOffset = 0.01f;
    f32 m_shellZOffset = 0.001f;
    Vec2d m_wheelOffsetA = Vec2d(1.0f, 0.0f);
    Vec2d m_wheelOffsetB = Vec2d(-1.0f, -0.0f);
    f32 m_waterValue1 = 1.1f;
    f32 m_waterValue2 = 1.3f;
    f32 m_waterValue3 = 0.1f;
    StringID m_engineFxBone;
    StringID m_hitFxBone;
    StringID m_startMoveFx;
    StringID m_stopMoveFx;
    StringID m_moveAnimFx;
    StringID m_standAnimFx;
    StringID m_enterFx;
    StringID m_exitFx;
    StringID m_hitNoDamageFx;
    StringID m_damagedFx;
    StringID m_destroyedFx;
    StringID m_turnFx;
    f32 m_turnFxThreshold = 0.01f;
    StringID m_damageStateFx;
    StringID m_lastHitStateFx;
    StringID m_wreckStateFx;
    StringID m_climbFx;
    StringID m_climbFxBone;
    f32 m_climbFxAngle = 0.3926991f;
    StringID m_driverBone;
    f32 m_driverZOffset = 0.0001f;
    StringID m_spareBone;
    f32 m_spareValue1 = 0.0001f;
    StringID m_throttleRtpc;
    StringID m_speedRtpc;
    StringID m_angleRtpc;
    f32 m_spareValue2 = 5.0f;
    f32 m_wallAngle = 0.7853982f;
    bool m_unstickWhileDriven = false;
    // Blend factor of the smoothed sound parameters (not serialized).
    f32 m_rtpcSmoothing = 0.5f;
};

// A player-driven aeroplane: the vehicle under a class name of its own, with
// no data and no behaviour of its own.
class LKF_Plane : public LKF_Vehicle
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Plane, LKF_Vehicle)
    ZOR_DECLARE_SERIALIZE()
};

class LKF_Plane_Template : public LKF_Vehicle_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Plane_Template, LKF_Vehicle_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Plane)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
