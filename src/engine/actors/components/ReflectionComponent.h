#pragma once

#include "engine/actors/ActorComponent.h"

// ReflectionComponent: places the reflection plane of every view with a
// camera at its actor's height and depth each frame it is drawn; the
// adapter's reflection rendering mirrors the view about that height.

namespace ZOR
{
class ReflectionComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ReflectionComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // The unit box.
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Plane height = the actor's y, depth = its depth, stamped with the
    // current frame number.
    void batchPrimitives(const vector<View*>& views) override;
    void validate(bool& ok) override { ok = true; }
};

class ReflectionComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ReflectionComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ReflectionComponent)
};
} // namespace ZOR
