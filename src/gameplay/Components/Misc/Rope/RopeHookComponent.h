#pragma once

#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// The actor at a rope's end that can hook onto an attachment. It gathers the
// rope's pulls and passes them to its own movement, finds the nearest
// attachment bone in reach, moves onto it and then holds it, handing the
// rope's pulls on to the attached actor.
//
// States: 0 free, 1 dragged, 2 dragged with an attachment in reach,
// 3 hooking, 4 hooked. Nothing enters 1 or 3 by itself (touches are taken
// and ignored): owners call setState.

namespace ZOR
{
class StickToPolylinePhysComponent;

class RopeHookComponent : public ActorComponent, public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RopeHookComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_Free = 0,
        State_Dragged = 1,
        State_DraggedInReach = 2,
        State_Hooking = 3,
        State_Hooked = 4,
    };

    RopeHookComponent() = default;
    ~RopeHookComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;
    void Receive(const TouchDataList& touches) override;

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }
    bool areForcesEnabled() const { return m_forcesEnabled; }
    const ActorRef& getTarget() const { return m_target; }
    const StringID& getTargetBone() const { return m_targetBone; }
    f32 getForceAngle() const { return m_forceAngle; }
    // The nearest attachment bone within hookRadius at the hook's depth
    // range becomes the target (none when there is none).
    void updateHookTarget();

    f32 m_speedMultiplier = 0.97f;
    f32 m_hookRadius = 2.0f;
    f32 m_approachFactor = 0.3f;
    Vec2d m_hookOffset = Vec2d(0.0f, -1.0f);
    f32 m_reservedAngle = 1.5707964f;
    f32 m_reservedFactor = 0.7f;
    f32 m_snapDistance = 0.2f;

private:
    struct PendingForce
    {
        StringID bone;
        Vec2d force = Vec2d(0.0f, 0.0f);
    };

    void stopTouch();
    // Back to free with the movement on: the target is gone.
    void loseTarget();
    // The hook's frame on the target: its position and angle.
    void targetFrame(Vec2d& pos, f32& angle);

    bool m_touchRegistered = false;
    ActorRef m_target;
    StringID m_targetBone;
    vector<PendingForce, MemoryId::mId_Vector> m_pendingForces;
    StickToPolylinePhysComponent* m_movement = nullptr;
    u32 m_state = State_Free;
    bool m_forcesEnabled = true;
    Vec2d m_targetPosition = Vec2d(0.0f, 0.0f);
    f32 m_forceAngle = 0.0f;
};

class RopeHookComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RopeHookComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RopeHookComponent)

public:
    RopeHookComponent_Template() = default;
};
} // namespace ZOR
