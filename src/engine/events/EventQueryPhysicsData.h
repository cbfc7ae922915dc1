#pragma once

#include "core/math/Vec2d.h"
#include "engine/events/Event.h"

// Asks an actor for the state of its movement physics; the physics
// component answers by writing into the event. Every physics component
// answers the speed; the polyline movement component also the radius, the
// weight, the force and the polyline, edge and vector it sticks to. Built by
// gameplay code on its stack; the answers are not serialized.

namespace ZOR
{
class EventQueryPhysicsData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventQueryPhysicsData, Event)

public:
    f32 getRadius() const { return m_radius; }
    void setRadius(f32 radius) { m_radius = radius; }
    const Vec2d& getSpeed() const { return m_speed; }
    void setSpeed(const Vec2d& speed) { m_speed = speed; }
    const Vec2d& getForce() const { return m_force; }
    void setForce(const Vec2d& force) { m_force = force; }
    f32 getWeight() const { return m_weight; }
    void setWeight(f32 weight) { m_weight = weight; }
    const ObjectRef& getStickedPolyline() const { return m_stickedPolyline; }
    void setStickedPolyline(ObjectRef polyline) { m_stickedPolyline = polyline; }
    u32 getStickedEdge() const { return m_stickedEdge; }
    void setStickedEdge(u32 edge) { m_stickedEdge = edge; }
    const Vec2d& getStickedVec() const { return m_stickedVec; }
    void setStickedVec(const Vec2d& vec) { m_stickedVec = vec; }

protected:
    // All answers.
    f32 m_radius = 0.0f;
    Vec2d m_speed = Vec2d(0.0f, 0.0f);
    Vec2d m_force = Vec2d(0.0f, 0.0f);
    f32 m_weight = 0.0f;
    ObjectRef m_stickedPolyline = ObjectRef::InvalidRef;
    u32 m_stickedEdge = 0xFFFFFFFFu;
    Vec2d m_stickedVec = Vec2d(0.0f, 0.0f);
};
} // namespace ZOR
