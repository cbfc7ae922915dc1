#pragma once

#include "engine/actors/ActorComponent.h"

// A breakable object; the player tells it from other actors by its class.

namespace ZOR
{
class LKF_Breakable : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Breakable, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

class LKF_Breakable_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Breakable_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Breakable)
};
} // namespace ZOR
