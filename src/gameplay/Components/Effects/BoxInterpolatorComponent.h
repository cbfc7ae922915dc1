#pragma once

#include "core/math/AABB.h"
#include "core/math/Vec2d.h"
#include "gameplay/Components/Effects/InterpolatorComponent.h"

// An interpolator over two boxes in the actor's space: the value is 1 inside
// the inner box and falls linearly to 0 across each side's margin up to the
// outer box. It is published when it reaches 0 or 1, and at every update
// while the tested position is between the boxes.

namespace ZOR
{
class BoxInterpolatorComponent : public InterpolatorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BoxInterpolatorComponent, InterpolatorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    BoxInterpolatorComponent() = default;
    ~BoxInterpolatorComponent() override = default;

    // The link component, then the actor's box.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void Update(f32 dt) override;

    // The actor's box becomes the outer box, scaled, rotated and moved with
    // the actor.
    void updateAABB();
    // Computes the value at getInputPos(), publishes it as described above
    // and returns it. Without a main player (when it is the tested position)
    // the value drops to 0 and nothing else is done.
    f32 CalculateInterpolationValue();
    f32 getInterpolationValue() const { return m_interpolationValue; }

    AABB m_innerBox = AABB(Vec2d(-0.5f, -0.5f), Vec2d(0.5f, 0.5f));
    AABB m_outerBox = AABB(Vec2d(-1.0f, -1.0f), Vec2d(1.0f, 1.0f));

protected:
    // p in the actor's space: its components along the actor's two axes,
    // each divided by that axis's squared length; (0, 0) for a degenerate
    // scale. Unchanged without an actor.
    Vec2d toLocal(const Vec2d& p) const;

    f32 m_interpolationValue = 0.0f;
};

class BoxInterpolatorComponent_Template : public InterpolatorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BoxInterpolatorComponent_Template, InterpolatorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BoxInterpolatorComponent)
};
} // namespace ZOR
