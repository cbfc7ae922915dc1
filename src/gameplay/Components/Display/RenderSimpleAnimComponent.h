#pragma once

#include "engine/actors/ActorComponent.h"

// RenderSimpleAnimComponent: takes over the start of the frame job of the
// actor's skeletal animation. The animation still plays, but is updated
// synchronously and leaves the job to this component, which starts it each
// frame while the animation has a frame to show and then tells the actor
// the animation was updated. Components that write the animation's bones
// (inverse kinematics, bone angles) set the recompute flag: the world bones
// and polyline points are then rebuilt from the local values first.

namespace ZOR
{
struct BasicIKRendererHooks;
class AnimLightComponent;

class RenderSimpleAnimComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RenderSimpleAnimComponent, ActorComponent)

public:
    RenderSimpleAnimComponent() = default;
    ~RenderSimpleAnimComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void Update(f32 dt) override;
    // Builds the loaded animation's patches at once, so that its first frame
    // is drawn whole.
    void onResourceLoaded() override;

    bool getRecomputeBones() const { return m_recomputeBones; }
    void setRecomputeBones(bool recompute) { m_recomputeBones = recompute; }
    AnimLightComponent* getAnimComponent() const { return m_animComponent; }

private:
    AnimLightComponent* m_animComponent = nullptr;
    bool m_recomputeBones = false;
};

class RenderSimpleAnimComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RenderSimpleAnimComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RenderSimpleAnimComponent)

public:
    RenderSimpleAnimComponent_Template() = default;
    ~RenderSimpleAnimComponent_Template() override = default;
};

// Lets the engine's basic IK component find an actor's renderer and set
// its recompute flag (installed by gameplay::installEngineHooks).
BasicIKRendererHooks makeBasicIKRendererHooks();
} // namespace ZOR
