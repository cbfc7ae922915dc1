#pragma once

#include "core/container/FixedArray.h"
#include "core/math/Vec2d.h"
#include "engine/events/Event.h"
#include "engine/physics/PhysCollisionSolver.h"

// Stims: gameplay stimuli sent between actors through shapes, each with the
// contacts of the shape that carried it.

namespace ZOR
{
class ObjectFactory;

class EventStim : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventStim, Event)

public:
    const PhysContactsContainer& getContacts() const { return m_contacts; }
    PhysContactsContainer& getContacts() { return m_contacts; }

private:
    PhysContactsContainer m_contacts;
};

// A hit: its direction and level.
class HitStim : public EventStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(HitStim, EventStim)

public:
    const Vec2d& getDirection() const { return m_direction; }
    void setDirection(const Vec2d& direction) { m_direction = direction; }
    u32 getLevel() const { return m_level; }
    void setLevel(u32 level) { m_level = level; }

private:
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    u32 m_level = 0;
};

// The stim classes built so far, in the event factory.
void registerGameplayStimClasses(ObjectFactory& factory);
} // namespace ZOR
