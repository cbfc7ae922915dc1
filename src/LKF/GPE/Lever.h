#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A lever: switched by the player. What the player reads: its position
// (on/off), whether a one-shot lever was already used, whether it needs a
// handle (a missing handle is repaired by the item the player brings), the
// item type it accepts as handle and its cool-down (ready once run out).

namespace ZOR
{
class LKF_Lever : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Lever, LKF_InteractiveGenComponent)

public:
    bool isOn() const { return m_on; }
    void setOn(bool on) { m_on = on; }
    bool isOneShot() const { return m_oneShot; }
    void setOneShot(bool oneShot) { m_oneShot = oneShot; }
    bool isOneShotUsed() const { return m_oneShotUsed; }
    void setOneShotUsed(bool used) { m_oneShotUsed = used; }
    bool needsHandle() const { return m_needsHandle; }
    void setNeedsHandle(bool needs) { m_needsHandle = needs; }
    // The item type that repairs the lever (-1: none).
    i32 getAcceptedItemType() const { return m_acceptedItemType; }
    void setAcceptedItemType(i32 itemType) { m_acceptedItemType = itemType; }
    bool acceptsItem(u32 itemType) const { return m_acceptedItemType >= 0 && u32(m_acceptedItemType) == itemType; }
    // Seconds until the lever may be used again (ready at 0 or less).
    f32 getCoolDown() const { return m_coolDown; }
    void setCoolDown(f32 seconds) { m_coolDown = seconds; }
    bool isReady() const { return m_coolDown <= 0.0f; }
    // An automatic lever runs its whole move from one request.
    bool isAuto() const { return m_auto; }
    void setAuto(bool on) { m_auto = on; }
    // A held lever may not be pushed back.
    bool isHeld() const { return m_held; }
    void setHeld(bool held) { m_held = held; }
    // The lever's own animation of the move ("OFF_TO_ON", "ON_TO_OFF").
    void setActionAnim(const char* anim) { playOwnAnim(StringID(anim)); }
    // The handle is the item: the lever no longer needs one. False (and
    // nothing changed) when the lever needs none or the item is not of the
    // accepted type.
    bool RepairLever(const ActorRef& item);
    // A broken lever cannot be worked; the dog is not sent to it.
    bool isBroken() const { return m_broken; }
    void setBroken(bool broken) { m_broken = broken; }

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

private:
    bool m_on = false;
    bool m_oneShot = false;
    bool m_oneShotUsed = false;
    bool m_needsHandle = false;
    i32 m_acceptedItemType = -1;
    f32 m_coolDown = 0.0f;
    ActorRef m_handle;
    bool m_auto = false;
    bool m_held = false;
    bool m_broken = false;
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
