#pragma once

#include "core/math/Color.h"
#include "engine/actors/ActorComponent.h"

// colorComputerComponent: carries colour settings (two values and two
// colours to pick between, and a further value) that cooked levels hold; it
// has no behaviour of its own.

namespace ZOR
{
class colorComputerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(colorComputerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    f32 m_computerValueA = 10.0f;
    f32 m_computerValueB = -10.0f;
    Color m_computerColorA = Color(1.0f, 1.0f, 1.0f, 0.0f);
    Color m_computerColorB = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Not cooked.
    f32 m_computerRange[2] = {5.0f, 5.0f};
    u32 m_computerValueC = 0;
};

class colorComputerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(colorComputerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(colorComputerComponent)
};
} // namespace ZOR
