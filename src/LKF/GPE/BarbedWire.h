#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// Barbed wire the player cuts. What the player reads: whether it is
// activated (cut through) and whether the cut is close to breaking it.

namespace ZOR
{
class LKF_BarbedWire : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BarbedWire, LKF_InteractiveGenComponent)

public:
    bool isActivated() const { return m_activated; }
    void setActivated(bool activated) { m_activated = activated; }
    bool getIsCloseToBreak() const { return m_closeToBreak; }
    void setIsCloseToBreak(bool close) { m_closeToBreak = close; }

private:
    bool m_activated = false;
    bool m_closeToBreak = false;
};

class LKF_BarbedWire_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BarbedWire_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_BarbedWire)
};
} // namespace ZOR
