#pragma once

#include "core/serializer/SerializerMacros.h"
#include "engine/actors/ActorComponent.h"

// A component that level data may place on an actor and that does nothing:
// no state, no update, no drawing, no event handling.

namespace ZOR
{
class SpawnManagerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpawnManagerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    SpawnManagerComponent() = default;
    ~SpawnManagerComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType) override {}
    void validate(bool& ok) override { ok = true; }
};

class SpawnManagerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SpawnManagerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    SpawnManagerComponent_Template() = default;
    ~SpawnManagerComponent_Template() override = default;

    // A new component in the component category (48); null when no memory.
    ActorComponent* createComponent() const override;
    u32 getComponentClassCRC() const override { return SpawnManagerComponent::GetClassCRCStatic(); }
};
} // namespace ZOR
