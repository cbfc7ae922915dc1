#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/InteractiveGenComponent.h"

// A lever (item type 6): switched between off and on by the player, the dog
// or a thrown object. Each switch is announced to the linked children with
// an EventTrigger and the generic events "ON" and "OFF". A lever may start
// broken (its handle missing) until the player repairs it with a stick,
// which then stays on the handle bone; an automatic lever springs back to
// off right after switching on. The broken state and the stick are kept in
// checkpoints.

namespace ZOR
{
class LKF_Lever : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Lever, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // A lever is no gunshot target and rumbles with kind 3.
    LKF_Lever();

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onCheckpointLoaded() override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;
    void onBecomeActive() override;
    void onEvent(Event* event) override;
    void onReset() override;
    void unactivate() override;
    void activate() override;

    // On or off (the activated flag).
    bool isOn() const { return isActivated(); }
    void setOn(bool on) { setActivated(on); }
    bool isStartOn() const { return m_startOn; }
    void setStartOn(bool on) { m_startOn = on; }
    bool isStartBroken() const { return m_startBroken; }
    void setStartBroken(bool broken) { m_startBroken = broken; }
    bool isBroken() const { return m_broken; }
    void setBroken(bool broken) { m_broken = broken; }
    // An automatic lever springs back to off after switching on.
    bool isAuto() const { return m_automatic; }
    void setAuto(bool on) { m_automatic = on; }
    bool hitTriggersAuto() const { return m_hitTriggersAuto; }
    void setHitTriggersAuto(bool on) { m_hitTriggersAuto = on; }
    // Seconds before the lever may be used again (ready at 0 or less); each
    // switch restarts it from the retrigger delay.
    f32 getRetriggerLeft() const { return m_retriggerLeft; }
    void setRetriggerLeft(f32 seconds) { m_retriggerLeft = seconds; }
    bool isReady() const { return m_retriggerLeft <= 0.0f; }
    f32 getRetriggerDelay() const { return m_retriggerDelay; }
    void setRetriggerDelay(f32 seconds) { m_retriggerDelay = seconds; }
    bool isPending() const { return m_pending; }
    f32 getDogParam() const { return m_dogParam; }
    const ActorRef& getStickActor() const { return m_stickActor; }

    // The item type the player brings as handle besides the stick (-1:
    // none).
    i32 getAcceptedItemType() const { return m_acceptedItemType; }
    void setAcceptedItemType(i32 itemType) { m_acceptedItemType = itemType; }
    bool acceptsItem(u32 itemType) const { return m_acceptedItemType >= 0 && u32(m_acceptedItemType) == itemType; }
    // A held lever may not be pushed back.
    bool isHeld() const { return m_held; }
    void setHeld(bool held) { m_held = held; }
    // Repairs the lever: not broken, its rest pose, the dog bit back when the
    // custom mask has it; the stick (when it exists) is taken, freed from its
    // container and kept on the handle bone.
    void RepairLever(const ActorRef& stick);
    // Keeps the dog bit of the mask in line with the broken state.
    void setDogInteractionFlag();

    // What the dog reads when it pushes the lever: two side flags (they
    // choose the side the dog stands on and the facings it may push from),
    // a flag that skips the push, and the delay (seconds) the dog waits
    // after it.
    bool getDogSideFlag(u32 index) const { return index == 0 ? m_dogSideFirst : m_dogSideSecond; }
    void setDogSideFlags(bool first, bool second)
    {
        m_dogSideFirst = first;
        m_dogSideSecond = second;
    }
    bool getDogSkipPush() const { return m_dogSkipPush; }
    void setDogSkipPush(bool skip) { m_dogSkipPush = skip; }
    f32 getDogDelay() const { return m_dogDelay; }
    void setDogDelay(f32 seconds) { m_dogDelay = seconds; }

    // The side rule for a thrown object's hit, once the hit may switch the
    // lever at all.
    struct ThrownHit
    {
        HitType kind = HitType::none;
        // Kind none: where the thrower (else the object) and the lever stand.
        f32 throwerX = 0.0f;
        f32 leverX = 0.0f;
        // Other kinds: the lever's current animation, and the object's speed
        // along x when it has stick physics.
        StringID currentAnim;
        bool hasSpeed = false;
        f32 speedX = 0.0f;
        bool leverFlipped = false;
        // The last animation set on the lever (whether it stands on).
        StringID lastAnim;
    };
    // Whether that hit comes from the side that switches the lever: with
    // hitTriggersAuto from one side only; otherwise from one side when off
    // and the other when on.
    static bool acceptsThrownHit(const ThrownHit& hit, bool hitTriggersAuto);

private:
    // The rest pose by the activated flag (or the broken pose), from its
    // start.
    void playRestPose();
    void hideHandleBone();
    void placeStick();
    bool acceptsHit(const Event& hit) const;
    void announce();

    bool m_startOn = false;
    bool m_startBroken = false;
    bool m_hitTriggersAuto = true;
    f32 m_retriggerDelay = 0.0f;
    bool m_automatic = false;
    f32 m_dogParam = 0.0f;
    bool m_broken = false;
    bool m_pending = false;
    f32 m_retriggerLeft = 0.0f;
    ActorRef m_stickActor;
    f32 m_stickOffsetScale = 1.0f;
    bool m_hitRegistered = false;
    i32 m_acceptedItemType = -1;
    bool m_held = false;
    bool m_dogSideFirst = false;
    bool m_dogSideSecond = false;
    bool m_dogSkipPush = false;
    f32 m_dogDelay = 0.0f;
};

class LKF_Lever_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Lever_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Lever)
};
} // namespace ZOR
