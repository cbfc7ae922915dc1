#pragma once

#include "core/math/Vec2d.h"
#include "engine/events/Event.h"

// Asks an actor for the state of its movement physics; the physics component
// answers by writing into the event. Built by gameplay code on its stack; the
// answer fields are not serialized.

namespace ZOR
{
class EventQueryPhysicsData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryPhysicsData, Event)

public:
    const Vec2d& getSpeed() const { return m_speed; }
    void setSpeed(const Vec2d& speed) { m_speed = speed; }

protected:
    Vec2d m_speed = Vec2d(0.0f, 0.0f); // answer
};
} // namespace ZOR
