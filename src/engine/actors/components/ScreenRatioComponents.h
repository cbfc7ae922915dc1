#pragma once

#include "engine/actors/ActorComponent.h"

// Marker components for 2D interface actors. Every one answers needsDraw2D,
// which makes its actor 2D when the actor prepares its components; none of
// them updates or draws anything.
// - Is2DNoScreenRatioComponent and WikiScreenRatioComponent mark their own
//   actor as 2D without screen ratio at load;
// - SetChildren2DNoScreenRatioComponent marks the actors bound to its actor
//   when it finalizes loading (those bound later are not marked);
// - ApplyScreenRatioWithScaleComponent and ApplyScreenRatioBackgroundScreen-
//   Component only make their actor 2D. The background-screen class runs the
//   with-scale class's operations but its identity names only itself and
//   ActorComponent, so a search for the with-scale class does not find it.

namespace ZOR
{
class ApplyScreenRatioWithScaleComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ApplyScreenRatioWithScaleComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType) override {}
    void preUpdatePos(Vec3d&) override {}
};

class ApplyScreenRatioBackgroundScreenComponent : public ApplyScreenRatioWithScaleComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ApplyScreenRatioBackgroundScreenComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()
};

class Is2DNoScreenRatioComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Is2DNoScreenRatioComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return true; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
};

class SetChildren2DNoScreenRatioComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SetChildren2DNoScreenRatioComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onFinalizeLoad() override;
};

class WikiScreenRatioComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(WikiScreenRatioComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return true; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void preUpdatePos(Vec3d&) override {}
};

// Their templates: no fields.
#define ZOR_SCREEN_RATIO_TEMPLATE(Component)                                                                           \
    class Component##_Template : public ActorComponent_Template                                                        \
    {                                                                                                                  \
        ZOR_DECLARE_OBJECT_CHILD_RTTI(Component##_Template, ActorComponent_Template)                                   \
        ZOR_DECLARE_SERIALIZE()                                                                                        \
        ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Component)                                                             \
    };

ZOR_SCREEN_RATIO_TEMPLATE(ApplyScreenRatioWithScaleComponent)
ZOR_SCREEN_RATIO_TEMPLATE(ApplyScreenRatioBackgroundScreenComponent)
ZOR_SCREEN_RATIO_TEMPLATE(Is2DNoScreenRatioComponent)
ZOR_SCREEN_RATIO_TEMPLATE(SetChildren2DNoScreenRatioComponent)
ZOR_SCREEN_RATIO_TEMPLATE(WikiScreenRatioComponent)
#undef ZOR_SCREEN_RATIO_TEMPLATE
} // namespace ZOR
