#pragma once

#include "core/math/Vec2d.h"
#include "engine/events/Event.h"

// Gameplay events about an actor's collision that engine objects send or
// handle too (water asks actors for their shape, friezes switch their
// collision off), so the engine holds their classes.

namespace ZOR
{
class PhysShape;

// Asks an actor for its physics shape. The shape, phantom and shape-detector
// components answer with the shape, its world position and the actor's
// angle; the defaults (no shape) mean no answer. Only the base part is
// serialized.
class EventQueryPhysShape : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryPhysShape, Event)

public:
    const PhysShape* getShape() const { return m_shape; }
    void setShape(const PhysShape* shape) { m_shape = shape; }
    const Vec2d& getPosition() const { return m_shapePos; }
    void setPosition(const Vec2d& pos) { m_shapePos = pos; }
    f32 getAngle() const { return m_shapeAngle; }
    void setAngle(f32 angle) { m_shapeAngle = angle; }

protected:
    const PhysShape* m_shape = nullptr;   // answer
    Vec2d m_shapePos = Vec2d(0.0f, 0.0f); // answer
    f32 m_shapeAngle = 0.0f;              // answer
};

// Switches the receiver's collision off (true) or back on (false).
// Serialized: the flag.
class EventDisableCollision : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventDisableCollision, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getDisable() const { return m_disable; }
    void setDisable(bool disable) { m_disable = disable; }

protected:
    bool m_disable = true;
};
} // namespace ZOR
