#pragma once

#include "gameplay/Components/Misc/CreditsComponent.h"

// The game's credits roll: the engine's roll, whose layout also places two
// entries side by side on one row. An entry of style 3 is a left cell that
// keeps the row open; the next entry of style 4 (or 104) is the right cell,
// whose height closes the row. Every other style is a full-width line, and a
// style above 99 continues the previous line as in the engine's roll.

namespace ZOR
{
class LKF_CreditsComponent : public CreditsComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CreditsComponent, CreditsComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 LeftCellStyle = 3;
    static constexpr u32 RightCellStyle = 4;
    static constexpr u32 RightCellContinuedStyle = 104;

    LKF_CreditsComponent() = default;
    ~LKF_CreditsComponent() override = default;

    void updateLayout(f32 dt) override;

    // Serialized after the roll's fields, in this order.
    f32 m_columnGap = 0.2f;
    f32 m_columnSplitOffset = 0.0f;
    f32 m_rightColumnMargin = 0.0f;
    // Taken from the right column's width; not serialized.
    f32 m_columnPadding = 0.1f;
};

class LKF_CreditsComponent_Template : public CreditsComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_CreditsComponent_Template, CreditsComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_CreditsComponent)
};
} // namespace ZOR
