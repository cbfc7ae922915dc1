#pragma once

#include "engine/actors/ActorComponent.h"

// A marker with no data and no behaviour: it only marks the actors that
// carry it.

namespace ZOR
{
class HiddenComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(HiddenComponent, ActorComponent, 0xE49A1EA7u)

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
};

class HiddenComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(HiddenComponent_Template, ActorComponent_Template, 0xA80C2EAFu)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(HiddenComponent)
};
} // namespace ZOR
