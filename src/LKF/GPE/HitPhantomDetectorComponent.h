#pragma once

#include "core/math/Vec2d.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

// The phantom detector that serves as its actor's hit zone. Besides what its
// base detects, it can be pointed: its shape is then swept from its position
// along the direction vector (a strike reaching a bone, a dig reaching down),
// so that whatever lies on the way is hit. It is a class of its own so that
// the other components of the actor (usable items, mines, characters, the
// player) can find it by class among the actor's detectors.

namespace ZOR
{
class HitPhantomDetectorComponent : public PhantomDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitPhantomDetectorComponent, PhantomDetectorComponent)

public:
    // Where the hit reaches from the shape's position ((0, 0): the shape
    // stays where it is, as its base places it).
    const Vec2d& getDirection() const { return m_direction; }
    void setDirection(const Vec2d& direction) { m_direction = direction; }

protected:
    Vec2d getSweep() const override { return m_direction; }

private:
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
};

class HitPhantomDetectorComponent_Template : public PhantomDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitPhantomDetectorComponent_Template, PhantomDetectorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(HitPhantomDetectorComponent)
};
} // namespace ZOR
