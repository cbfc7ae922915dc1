#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/AI/EventSender.h"

// A level hazard that rakes a path of linked marker actors with gun shots at
// a fixed rhythm, pauses for a cooldown, then sweeps again or falls silent.
// The path starts at the gun's own actor and follows the first actor link
// of each node; a link's "fire" tag is the spacing of the impacts along it
// (a link without a positive "fire" adds no segment but is still walked).
// Level events switch it: EventActivate, LKF_EventEnable and the generic
// "fire" signal; two generic ids allow and forbid activation.

namespace ZOR
{
class Actor;
class AnimLightComponent;
class LinkComponent;

class LKF_MachineGun : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MachineGun, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Off = 0,
        State_Firing = 1,
        State_Cooldown = 2,
    };
    // Generic event ids that allow and forbid activation.
    static constexpr u32 AllowId = 0x991F7E9Bu;
    static constexpr u32 ForbidId = 0x328E1237u;
    // Upper bound of the nodes walked along the links.
    static constexpr u32 MaxPathNodes = 1024;
    // Upper bound of the shots of one leg (its length over the link's "fire"
    // spacing).
    static constexpr u32 MaxStepsPerSegment = 65536;

    // One leg of the path.
    struct nodeAction
    {
        ActorRef fromNode;
        ActorRef toNode;
        f32 stepCount = 0.0f;
    };
    // A shot spawned and not yet destroyed, with its impact point.
    struct SpawnGunShotStr
    {
        ActorRef shot;
        Vec3d target = Vec3d(0.0f, 0.0f, 0.0f);
    };

    LKF_MachineGun() = default;
    ~LKF_MachineGun() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void onBecomeActive() override {}
    void onBecomeInactive() override {}
    void onEvent(Event* event) override;

    // Rebuilds the path from the links.
    void buildSegments();
    void startAction();
    void stopAction();
    void startOff();
    void stopOff();
    // Asks every shot still in flight to destroy itself.
    void ClearPoolFx();

    bool isActive() const { return m_active; }
    u32 getState() const { return m_state; }
    f32 getTimer() const { return m_timer; }
    const Vec3d& getTarget() const { return m_target; }
    const vector<nodeAction, MemoryId::mId_Vector>& getSegments() const { return m_segments; }
    const vector<SpawnGunShotStr, MemoryId::mId_Vector>& getPendingShots() const { return m_pendingShots; }
    u32 getSegmentIndex() const { return m_segmentIndex; }
    u32 getStepIndex() const { return m_stepIndex; }

    // Instance data.
    bool m_startActive = true;
    f32 m_fireInterval = 0.5f;
    f32 m_cooldownDuration = 5.0f;
    Path m_gunShotPath;
    Vec2d m_spread = Vec2d(0.0f, 0.0f);
    Vec2d m_fireOffset = Vec2d(0.0f, 0.0f);
    StringID m_fireBone;
    StringID m_animOff;
    StringID m_animAction;
    StringID m_animCooldown;
    Event* m_startActionEvent = nullptr;
    Event* m_stopActionEvent = nullptr;
    Event* m_startOffEvent = nullptr;
    Event* m_stopOffEvent = nullptr;
    EventSender m_onStartActionSender;
    EventSender m_onStopActionSender;
    bool m_allowed = true;

private:
    // Moves target on by one step; true when that finished a segment.
    bool computeNextTarget();
    void FireAtPos();
    void enterCooldown();
    void playAnim(const StringID& anim);
    void sendToChildren(Event* event);
    void startFromLoad();
    static void onShotReady(void* userData, Actor* actor);

    bool m_active = true;
    u32 m_state = State_Off;
    f32 m_timer = 0.0f;
    Vec3d m_target = Vec3d(0.0f, 0.0f, 0.0f);
    vector<nodeAction, MemoryId::mId_Vector> m_segments;
    u32 m_segmentIndex = 0;
    u32 m_stepIndex = 0;
    ActorSpawner m_shotSpawner;
    vector<SpawnGunShotStr, MemoryId::mId_Vector> m_pendingShots;
    AnimLightComponent* m_anim = nullptr;
    LinkComponent* m_links = nullptr;
};

class LKF_MachineGun_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_MachineGun_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_MachineGun)
};
} // namespace ZOR
