#pragma once

#include "engine/actors/ActorComponent.h"

// A component that holds no data and does nothing; cooked data may name it.

namespace ZOR
{
class DummyComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DummyComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
};

class DummyComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DummyComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(DummyComponent)
};
} // namespace ZOR
