#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/AI/ActorSpawner.h"

// A cannon or mortar the player character mans: a usable item (item type
// 54) whose barrel turns by pad actions or by a finger resting on the
// weapon and dragging, and which fires a projectile actor (a shell or a
// grenade) plus a muzzle effect. Level events can aim it at an actor and
// fire it without a player; a hit can put it out of action. It listens only
// while it is in use and its input is enabled.

namespace ZOR
{
class Actor;
class BasicIKComponent;
class FXControllerComponent;
class LinkComponent;
class LKF_Breakable;
class AnimLightComponent;

class LKF_Weapon : public LKF_InteractiveGenComponent, public ITouchListener, public LKF_InputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Weapon, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 FireAnim = 0xD99FC56Cu;
    static constexpr u32 ItemType_Weapon = 54;
    // Hits of these bits put the weapon out of action.
    static constexpr u32 HitMask = 2;
    static constexpr u32 ProjectileLimit = 10;
    // A finger rests this long on the weapon before it turns the barrel.
    static constexpr f32 HoldDelay = 0.3f;
    // A press counts within this distance of the actor.
    static constexpr f32 TouchRadius = 2.0f;
    static constexpr f32 AxisDeadZone = 0.6f;
    static constexpr f32 MuzzleEffectTime = 3.0f;

    LKF_Weapon();
    ~LKF_Weapon() override;

    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType) override {}
    void onFinalizeLoad() override;
    void onCheckpointLoaded() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    // Game actions (pad and keyboard).
    void Receive(u32 controller, f32 value, const StringID& action) override;
    // Touches.
    void Receive(const TouchDataList& touches) override;
    virtual bool CanFire() const;
    virtual void Fire();
    virtual void SetTarget(const ActorRef& target) { m_target = target; }
    virtual bool HasTarget() const;
    virtual void PlayAnim(const StringID& anim);

    f32 GetCannonRawAngle() const { return m_cannonAngle; }
    void setCannonAngle(f32 angle) { m_cannonAngle = angle; }
    // The barrel's angle in the world.
    f32 getWorldAngle() const;
    // Where projectiles leave the barrel.
    Vec2d GetCannonPos() const;
    // Aims for a ballistic shot at the target with the projectile's speed
    // and gravity; a target out of reach (or a projectile without speed)
    // leaves the barrel as it is.
    void aimBallistic(const Actor* projectile);

    bool isHolding() const { return m_holding; }
    bool isDragged() const { return m_dragged; }
    f32 getHoldTime() const { return m_holdTime; }
    const vector<ActorRef, MemoryId::mId_Vector>& getProjectiles() const { return m_projectiles; }
    const vector<ActorRef, MemoryId::mId_Vector>& getMuzzleEffects() const { return m_muzzleEffects; }
    bool isLaunchPending() const { return m_pendingLaunch; }
    const ActorRef& getTarget() const { return m_target; }
    f64 getLastFireTime() const { return m_lastFireTime; }
    bool isTurning() const { return m_turning; }

    // Instance data.
    bool m_canRotate = true;
    bool m_canFire = true;
    f32 m_rotationStep = 1.0f;
    f32 m_minAngle = 0.0f;
    f32 m_maxAngle = 0.7853982f;
    f32 m_reloadTime = 2.0f;
    Path m_projectilePath;
    Path m_muzzleEffectPath;
    f32 m_muzzleEffectScale = 1.0f;
    u32 m_fireCamShake = 2;
    u32 m_firePadRumble = 3;
    bool m_inputEnabled = false;

private:
    const class LKF_Weapon_Template* getWeaponTemplate() const;
    void clampAngle();
    void stopListening();
    bool isInUse() const { return getStatus() == Status_Taken; }
    void disableWeapon();
    void launchPending();
    void updateMuzzleEffects(f32 dt);
    void playFx(const StringID& fx);
    f32 depthOffset() const;

    f32 m_cannonAngle = 0.0f;
    f32 m_lastCannonAngle = 0.0f;
    bool m_turning = false;
    i32 m_cannonBoneIndex = -1;
    StringID m_currentAnim;
    f64 m_lastFireTime = 0.0;
    ActorSpawner m_projectileSpawner;
    ActorSpawner m_muzzleEffectSpawner;
    vector<ActorRef, MemoryId::mId_Vector> m_projectiles;
    vector<ActorRef, MemoryId::mId_Vector> m_muzzleEffects;
    ActorRef m_target;
    bool m_pendingLaunch = false;
    f32 m_muzzleEffectTimer = 0.0f;
    bool m_holding = false;
    bool m_dragged = false;
    f32 m_holdTime = 0.0f;
    bool m_savedCanRotate = false;
    bool m_savedCanFire = false;
    bool m_listening = false;
    LinkComponent* m_linkComponent = nullptr;
    BasicIKComponent* m_ik = nullptr;
    FXControllerComponent* m_fx = nullptr;
    LKF_Breakable* m_breakable = nullptr;
    AnimLightComponent* m_anim = nullptr;
};

class LKF_Weapon_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Weapon_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Weapon)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 m_projectileDepthOffset = 0.001f;
    Vec2d m_cannonOffset = Vec2d(0.0f, 1.5f);
    StringID m_cannonBone;
    StringID m_reloadFadeBone;
    StringID m_destroyedAnim;
    StringID m_rotateStartFx;
    StringID m_rotateStopFx;
    StringID m_fireFx;
};
} // namespace ZOR
