#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A wounded character the player heals: a state (1 to 3 running, 4 healed),
// the item type the healing needs, how the item is consumed (0, 1, 2), and
// the depth and side the healer takes.

namespace ZOR
{
class LKF_Heal : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Heal, LKF_InteractiveGenComponent)

public:
    enum HealState : u32
    {
        Heal_Idle = 0,
        Heal_Step1 = 1,
        Heal_Step2 = 2,
        Heal_Step3 = 3,
        Heal_Healed = 4,
    };

    u32 getState() const { return m_state; }
    void changeState(u32 state) { m_state = state; }
    bool isHealed() const { return m_state == Heal_Healed; }
    u32 getNeededItemType() const { return m_neededItemType; }
    void setNeededItemType(u32 itemType) { m_neededItemType = itemType; }
    u32 getConsumptionMode() const { return m_consumptionMode; }
    void setConsumptionMode(u32 mode) { m_consumptionMode = mode; }
    f32 getHealerDepth() const { return m_healerDepth; }
    void setHealerDepth(f32 depth) { m_healerDepth = depth; }
    u32 getHealerSide() const { return m_healerSide; }
    void setHealerSide(u32 side) { m_healerSide = side; }

private:
    u32 m_state = Heal_Idle;
    u32 m_neededItemType = 0;
    u32 m_consumptionMode = 0;
    f32 m_healerDepth = 0.0f;
    u32 m_healerSide = 0;
};

class LKF_Heal_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Heal_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Heal)
};
} // namespace ZOR
