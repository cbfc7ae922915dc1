#pragma once

#include "engine/actors/ActorComponent.h"

// Base of the behaviour-tree AI component. Updated every frame, draws
// nothing; its serialized form is its base group alone. Subclasses call its
// onActorLoaded, validate and SerializeImpl first in their own.

namespace ZOR
{
class EntityComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EntityComponent, ActorComponent, 0xB114A2F7u)
    ZOR_DECLARE_SERIALIZE()

public:
    EntityComponent() = default;
    ~EntityComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Always valid.
    void validate(bool& ok) override { ok = true; }
};

class EntityComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EntityComponent_Template, ActorComponent_Template, 0xB760D976u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(EntityComponent)

public:
    EntityComponent_Template() = default;
    ~EntityComponent_Template() override = default;
};
} // namespace ZOR
