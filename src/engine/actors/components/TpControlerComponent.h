#pragma once

#include "engine/actors/ActorComponent.h"

// Makes its actor follow the input adapter's touch-pad position and fades the
// actor's graphic out while the pad is touched (and back in on release).

namespace ZOR
{
class TpControlerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TpControlerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Places the actor: scale (90, 90), local initial position (100, 100, -1),
    // 2D position (100, 100).
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // The touch-pad rule.
    void Update(f32 dt) override;
};

class TpControlerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TpControlerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(TpControlerComponent)
};
} // namespace ZOR
