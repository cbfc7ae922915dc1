#pragma once

#include "LKF/GPE/ThrowableObject.h"

// A grenade (item type 1): armed while its fuse time lies above 0 and below
// its fuse limit; the launch flag and the exploded flag tell the player
// where it stands.

namespace ZOR
{
class LKF_Grenade : public LKF_ThrowableObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Grenade, LKF_ThrowableObject)

public:
    f32 getFuseTime() const { return m_fuseTime; }
    void setFuseTime(f32 seconds) { m_fuseTime = seconds; }
    f32 getFuseLimit() const { return m_fuseLimit; }
    void setFuseLimit(f32 seconds) { m_fuseLimit = seconds; }
    bool isArmed() const { return m_fuseTime > 0.0f && m_fuseTime < m_fuseLimit; }
    // While clear, the grenade's update starts a throw.
    bool isLaunched() const { return m_launched; }
    void setLaunched(bool launched) { m_launched = launched; }
    bool hasExploded() const { return m_exploded; }
    void setExploded(bool exploded) { m_exploded = exploded; }
    // Within this distance a guard that hears it takes fright.
    f32 getAlertRadius() const { return m_alertRadius; }
    void setAlertRadius(f32 radius) { m_alertRadius = radius; }
    // When set, the grenade lights its fuse as it becomes active.
    bool getStartArmed() const { return m_startArmed; }
    void setStartArmed(bool armed) { m_startArmed = armed; }

private:
    f32 m_fuseTime = 0.0f;
    f32 m_fuseLimit = 0.0f;
    bool m_launched = false;
    bool m_exploded = false;
    f32 m_alertRadius = 0.0f;
    bool m_startArmed = false;
};

class LKF_Grenade_Template : public LKF_ThrowableObject_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Grenade_Template, LKF_ThrowableObject_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Grenade)
};
} // namespace ZOR
