#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "core/container/vector.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// An aiming sequence seen through a scope or binoculars. Switched on (by
// EventActivate, or EventTrigger by its activate flag), it locks the
// players, opens a full-screen view on its "viewport" actor and lets the
// player move that view, and the "visor" actor that follows it, with a
// finger or a pad within limits around its start point. In fire mode a tap,
// the visor menu's fire button or the fire action orders a shot; after
// shotDelay the component looks what the visor covers (the "goodtarget",
// a "badtarget", or nothing) and tells the level through its designer
// events. The next order waits for recoilTime. In look mode nothing is
// fired: the view's horizontal place goes to the linked children as a float
// input.

namespace ZOR
{
class Actor;
class Event;
class LinkComponent;
class UIMenuInterface;

class LKF_ScopeFireOrder : public ActorComponent, public LKF_InputListener, public ITouchListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScopeFireOrder, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Mode : u32
    {
        Mode_Fire = 0,
        Mode_Look = 1,
    };

    // The designer events, in data order.
    enum EventSlot : u32
    {
        Evt_Fire,
        Evt_GoodTargetHit,
        Evt_BadTargetHit,
        Evt_Miss,
        Evt_ScopeEnter,
        Evt_ScopeExit,
        Evt_LimitReached,
        Evt_StartMove,
        Evt_StopMove,
        Evt_FireFollow,
        Evt_GoodTargetDelayed,
        Evt_BadTargetExtra,
        Evt_MissExtra,
        Evt_Activated,
        Evt_Deactivated,
        Evt_LimitReachedExtra,
        Evt_StartMoveExtra,
        Evt_StopMoveExtra,
        Evt_FireEnd,
        Evt_Ready,
        Evt_FireRefused,
        Evt_Count,
    };

    static constexpr u32 VisorMenuId = 0x4CA77520u;
    static constexpr u32 FireButtonId = 0xB5D29EF4u;
    static constexpr u32 ExitButtonId = 0xC9FAC860u;
    static constexpr u32 LookInputId = 0xB61BB9CFu;
    // A release this soon after the press is a tap.
    static constexpr f32 TapTime = 0.3f;

    LKF_ScopeFireOrder() = default;
    ~LKF_ScopeFireOrder() override;
    LKF_ScopeFireOrder(const LKF_ScopeFireOrder&) = delete;
    LKF_ScopeFireOrder& operator=(const LKF_ScopeFireOrder&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onCheckpointLoaded() override {}
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;

    void Receive(u32 controller, f32 value, const StringID& action) override;
    void Receive(const TouchDataList& touches) override;

    // Switches the scope on or off (nothing when it already is).
    void activateScope(bool on);
    bool isScopeActive() const { return m_scopeActive; }

    // Takes ownership of the event of the slot (the previous one is deleted).
    void setEvent(EventSlot slot, Event* event);
    Event* getEvent(EventSlot slot) const { return slot < Evt_Count ? m_events[slot] : nullptr; }

    const Vec2d& getStick() const { return m_stick; }
    bool isReady() const { return m_ready; }
    bool isShotPending() const { return m_shotPending; }
    bool isAtLimit() const { return m_atLimit; }
    bool isMoving() const { return m_moving; }
    const ActorRef& getViewActor() const { return m_viewActor; }
    const ActorRef& getVisorActor() const { return m_visorActor; }
    const ActorRef& getGoodTarget() const { return m_goodTarget; }
    const vector<ActorRef, MemoryId::mId_Vector>& getBadTargets() const { return m_badTargets; }
    const Vec3d& getViewHome() const { return m_viewHome; }

    // Instance data.
    u32 m_moveVisorTexture = 1;
    u32 m_mode = Mode_Fire;
    f32 m_shotDelay = 0.0f;
    f32 m_goodTargetSoundDelay = 0.35f;

private:
    const class LKF_ScopeFireOrder_Template* getScopeTemplate() const;
    void stopListening();
    void showVisorMenu(bool show);
    void moveView(f32 dt, Actor* view);
    void handleButtons();
    void checkShot();
    void hitTarget(Actor* target);
    Actor* coveredTarget() const;
    void broadcastEvent(EventSlot slot);
    void sendEventTo(EventSlot slot, Actor* receiver);
    void fireOrder();

    Event* m_events[Evt_Count] = {};
    bool m_scopeActive = false;
    Vec2d m_stick{0.0f, 0.0f};
    ActorRef m_viewActor;
    ActorRef m_visorActor;
    ActorRef m_goodTarget;
    ActorRef m_visorTextureActor;
    ActorRef m_enterActor;
    ActorRef m_exitActor;
    vector<ActorRef, MemoryId::mId_Vector> m_badTargets;
    Vec3d m_viewHome{0.0f, 0.0f, 0.0f};
    LinkComponent* m_linkComponent = nullptr;
    bool m_atLimit = false;
    bool m_moving = false;
    bool m_ready = true;
    f32 m_recoilTimer = 0.0f;
    bool m_shotPending = false;
    f32 m_shotTimer = 0.0f;
    bool m_soundPending = false;
    f32 m_soundTimer = 0.0f;
    bool m_fireRequested = false;
    bool m_exitRequested = false;
    f32 m_touchTime = 0.0f;
    Vec2d m_touchStart{0.0f, 0.0f};
    Vec2d m_touchCurrent{0.0f, 0.0f};
    UIMenuInterface* m_visorMenu = nullptr;
    bool m_listening = false;
    bool m_gamePadListened = false;
};

class LKF_ScopeFireOrder_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_ScopeFireOrder_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_ScopeFireOrder)
    ZOR_DECLARE_SERIALIZE()

public:
    Vec2d m_moveLimits{0.0f, 0.0f};
    f32 m_stickDeadZone = 0.0f;
    f32 m_moveSpeed = 0.0f;
    f32 m_visorDepthOffset = 0.0f;
    f32 m_visorTextureDepthOffset = 0.0f;
    f32 m_recoilTime = 2.0f;
};
} // namespace ZOR
