#pragma once

#include "core/math/Vec2d.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"

// The phantom detector that serves as its actor's hit zone. It detects
// exactly as its base does; the player points it (a strike towards a bone, a
// dig downwards), which only records the direction. It is a class of its own
// so that the other components of the actor (usable items, mines,
// characters, the player) can find it by class among the actor's detectors.

namespace ZOR
{
class HitPhantomDetectorComponent : public PhantomDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitPhantomDetectorComponent, PhantomDetectorComponent)

public:
    // Where the player last pointed it; detection does not read it.
    const Vec2d& getDirection() const { return m_direction; }
    void setDirection(const Vec2d& direction) { m_direction = direction; }

private:
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
};

class HitPhantomDetectorComponent_Template : public PhantomDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitPhantomDetectorComponent_Template, PhantomDetectorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(HitPhantomDetectorComponent)
};
} // namespace ZOR
