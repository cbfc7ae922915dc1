#pragma once

#include "engine/actors/ActorComponent.h"

// A component that holds no data and does nothing; cooked music actors name it.

namespace ZOR
{
class MusicComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MusicComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
};

class MusicComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MusicComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(MusicComponent)
};
} // namespace ZOR
