#pragma once

#include "engine/actors/ActorComponent.h"

// Lets the actor's rotation choose the frame of its animation: every update
// the actor's angle, taken around a full turn, becomes the cursor of every
// animation the actor plays. An actor turned by something else (a
// pendulum, a wheel, a body) thus shows the frame of an animation authored
// over one full turn that matches its angle.

namespace ZOR
{
class AnimLightComponent;

class AngleAnimatedComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AngleAnimatedComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    AngleAnimatedComponent() = default;
    ~AngleAnimatedComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Sets the cursor from the actor's angle; nothing without an animation.
    void Update(f32 dt) override;
    void validate(bool& ok) override { ok = true; }

    // The cursor of an angle: its place in [0, 2pi) as a ratio of the turn,
    // counted the other way round unless the template says forward.
    f32 getFrameRatio(f32 angle) const;

private:
    AnimLightComponent* m_animComponent = nullptr;
};

class AngleAnimatedComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AngleAnimatedComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AngleAnimatedComponent)

public:
    AngleAnimatedComponent_Template() = default;

    // The cursor grows with the angle; otherwise it runs the other way.
    bool m_forward = false;
};
} // namespace ZOR
