#pragma once

#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// The dog companion's controller: its activity (what it is busy with), the
// order it carries out for its master, the item in its mouth, its gas mask
// and the depth it keeps from its master. What the player character asks
// of it: whether it takes an order now, whether it waits for one, the
// interactive under one of its order buttons, and the order cancel.

namespace ZOR
{
enum DOG_Activity : u32
{
    DOG_Activity_Waiting = 0,
    DOG_Activity_Roaming = 1,
    DOG_Activity_Playing = 2,
    DOG_Activity_Digging = 3,
    DOG_Activity_BeCaress = 4,
    DOG_Activity_Slave = 5,
    DOG_Activity_Obey = 6,
    DOG_Activity_Grabbing = 7,
    DOG_Activity_Follow = 8,
    DOG_Activity_Disturb = 10,
    DOG_Activity_Obey_LD = 11,
    DOG_Activity_Flee = 12,
    DOG_Activity_Refuse = 13,
    DOG_Activity_ConfrontGuard = 14,
    DOG_Activity_Danger = 15,
    DOG_Activity_PlayWithMaster = 16,
    DOG_Activity_GoThere = 17,
    DOG_Activity_ICannot = 18,
    DOG_Activity_ICannotWait = 19,
    DOG_Activity_WaitingInitMap = 20,
    DOG_Activity_GoDepth = 21,
    DOG_Activity_Pulling = 23,
    DOG_Activity_Locked = 24,
    DOG_Activity_Activate = 25,
    DOG_Activity_Exchange = 26,
};

class DOGController : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOGController, ActorComponent)

public:
    // Depth the dog keeps in front of its master.
    static constexpr f32 DefaultDogDepth = 0.015f;

    DOGController() = default;
    ~DOGController() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    u32 getActivity() const { return m_activity; }
    // Switches the activity (nothing when it does not change): the activity
    // time restarts; clearObeyTarget forgets the current order target.
    void SetActivity(u32 activity, bool clearObeyTarget = false);

    // False while the dog is busy with something an order cannot interrupt
    // (grabbing, going into depth, pulling, locked, activating, exchanging).
    bool CanAcceptOrder() const;
    // True while the dog obeys an order and waits at its target.
    bool IsInWaitingOrder() const;
    // In order mode: order mode ends (the dog's actor gets LKF_EventObey of
    // kind 2 from its master). The position is not used.
    void CancelObeyOrder(const Vec2d& screenPos);
    // The interactive of the first order button whose actor's box holds
    // that screen point (and whose interactive exists), or invalid.
    ActorRef BoutonDetectAtPos(const Vec2d& screenPos) const;

    // Lets go of the item in the mouth, then takes the new one: it is
    // grabbed and freed for the master to take when it can be carried (kept
    // at the waist); any other item is refused and forgotten. The dog's own
    // interactive is taken while it carries.
    void SetItemInMouth(bool has, const ActorRef& item);
    // Whether the dog can come along with its master: not when following is
    // off, nor more than 1.5 below or above the master, nor while it
    // disturbs; otherwise when it accepts orders.
    bool CanFollowMaster(const ActorRef& master) const;
    bool getCanFollow() const { return m_canFollow; }
    void setCanFollow(bool canFollow) { m_canFollow = canFollow; }
    bool hasItemInMouth() const { return m_hasItemInMouth; }
    const ActorRef& getItemInMouth() const { return m_itemInMouth; }
    // Puts the gas mask on (the head patches show the mask) or takes it off
    // (the patch changes are cleared).
    void PutMask(bool on);
    bool isMaskOn() const { return m_maskOn; }

    // Depth offset from the master's depth.
    f32 getDogDepth() const { return m_dogDepth; }
    // The actor of the current player order (invalid: none).
    const ActorRef& getObeyTarget() const { return m_obeyTarget; }
    void setObeyTarget(const ActorRef& target) { m_obeyTarget = target; }
    bool isOrderVisionActive() const { return m_orderVisionActive; }
    void setOrderVisionActive(bool active) { m_orderVisionActive = active; }
    // Whether the wait-order state runs and its phase (order carried out at
    // phase 4; waiting below 3).
    void setWaitOrderPhase(bool inWaitOrderState, u32 phase)
    {
        m_inWaitOrderState = inWaitOrderState;
        m_waitOrderPhase = phase;
    }
    // An order button (0 to 3): its actor and the interactive it points at.
    void setBouton(u32 index, const ActorRef& buttonActor, const ActorRef& interaction);

    u32 m_activity = DOG_Activity_Waiting;
    f32 m_activityTime = 0.0f;
    f32 m_activityTimeLimit = 0.0f;
    i32 m_doActionKind = 0;
    bool m_acceptsOrders = true;
    bool m_canBeSlaved = true;
    bool m_hasItemInMouth = false;
    bool m_canFollow = true;
    ActorRef m_itemInMouth;
    bool m_maskOn = false;
    bool m_orderVisionActive = false;
    f32 m_dogDepth = DefaultDogDepth;
    ActorRef m_obeyTarget;
    ActorRef m_master;

private:
    struct Bouton
    {
        ActorRef m_actor;
        ActorRef m_interaction;
    };
    static constexpr u32 BoutonCount = 4;

    bool m_inWaitOrderState = false;
    u32 m_waitOrderPhase = 0;
    Bouton m_boutons[BoutonCount];
};

class DOGController_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DOGController_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DOGController)
};
} // namespace ZOR
