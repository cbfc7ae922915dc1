#pragma once

#include "core/math/Vec2d.h"
#include "engine/actors/ActorComponent.h"

// The shape a digging actor carves with while it is enabled, set at an
// offset from the actor; the offset's x is mirrored for a flipped actor.

namespace ZOR
{
class QD2_DigShapeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigShapeComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const Vec2d& getOffset() const { return m_offset; }
    void setOffset(const Vec2d& offset) { m_offset = offset; }
    // The offset as the actor sees it: x mirrored when the actor is flipped.
    Vec2d getOrientedOffset() const;
    // Where the shape carves: the actor's 2D position plus the oriented offset.
    Vec2d getShapePos() const;

private:
    bool m_enabled = false;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
};

class QD2_DigShapeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigShapeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_DigShapeComponent)
};
} // namespace ZOR
