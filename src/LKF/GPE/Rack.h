#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A rack the player hands an item to, possibly behind a lock. What the
// player reads: its state (0 waiting, 1 given, 2 done), whether it is locked
// and the item type that opens the lock.

namespace ZOR
{
class LKF_Rack : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Rack, LKF_InteractiveGenComponent)

public:
    u32 getRackState() const { return m_rackState; }
    void setRackState(u32 state) { m_rackState = state; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }
    // The item type that opens the lock (-1: none does).
    void setUnlockItemType(i32 itemType) { m_unlockItemType = itemType; }
    // Opens the lock when the item type is the one it takes; true when the
    // lock opened.
    bool Lock_TryToUnlockWith(u32 itemType)
    {
        if (!m_locked || m_unlockItemType < 0 || u32(m_unlockItemType) != itemType)
            return false;
        m_locked = false;
        return true;
    }

private:
    u32 m_rackState = 0;
    bool m_locked = false;
    i32 m_unlockItemType = -1;
};

class LKF_Rack_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Rack_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Rack)
};
} // namespace ZOR
