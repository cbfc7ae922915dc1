#pragma once

#include "gameplay/Components/Effects/InterpolatorComponent.h"

// An interpolator over a ring around the actor: 1 within the inner radius,
// falling linearly to 0 at the outer radius; published at every update.

namespace ZOR
{
class CircleInterpolatorComponent : public InterpolatorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CircleInterpolatorComponent, InterpolatorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    CircleInterpolatorComponent() = default;
    ~CircleInterpolatorComponent() override = default;

    // Grows the actor's box by the larger circle's square, then publishes
    // getInputValue().
    void Update(f32 dt) override;
    // The value at the distance from getInputPos() to the actor. Equal radii
    // make a hard edge: 1 up to the radius, 0 beyond.
    f32 getInputValue() const;
};

class CircleInterpolatorComponent_Template : public InterpolatorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CircleInterpolatorComponent_Template, InterpolatorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(CircleInterpolatorComponent)

public:
    f32 m_innerRadius = 1.0f;
    f32 m_outerRadius = 2.0f;
};
} // namespace ZOR
