#pragma once

#include "gameplay/GameplayStims.h"

// The stims of the reused gameplay. Each one runs the EventStim constructor
// first (no shape, no contacts, zero sweep), then the members of every class
// on its chain; its payload is the Event fields, the EventStim group, the
// HitStim group where the chain holds one, then its own fields.

namespace ZOR
{
// The punch types that code gives a meaning to; data may carry any i32.
enum PunchType : i32
{
    PunchType_None = -1,
    PunchType_Explosion = 0,
    PunchType_Type1 = 1,
    PunchType_HurtingGround = 2,
    PunchType_Type3 = 3,
    PunchType_HurtingBounce = 4,
    PunchType_Type5 = 5,
    PunchType_Fixed6 = 6,
    PunchType_Type7 = 7,
    PunchType_Fixed9 = 9,
};

// A hit of a punch type, strength level and direction. The aux fields are
// carried for the data's layout only, in the order the stim data stores them
// (value, option, value, number, option); no runtime vector rides along with
// them, since nothing would read it and the data holds none.
class PunchStim : public HitStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PunchStim, HitStim)
    ZOR_DECLARE_SERIALIZE()

public:
    // The feedback action the hit object plays: the fixed ones of punch types
    // 9 and 6, then the shrunk-sender actions, then the action of the level.
    u32 getActionFromHit() const override;

    ZOR_EVENT_FIELD(i32, PunchType, punchType, PunchType_Explosion)
    ZOR_EVENT_FIELD(f32, AuxValue1, auxValue1, 0.0f)
    ZOR_EVENT_FIELD(bool, AuxOption1, auxOption1, false)
    ZOR_EVENT_FIELD(f32, AuxValue2, auxValue2, 1.0f)
    ZOR_EVENT_FIELD(u32, AuxNumber, auxNumber, 0u)
    ZOR_EVENT_FIELD(bool, AuxOption2, auxOption2, false)
};

// A punch that hits again; converts to an action as PunchStim does.
class RehitStim : public PunchStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RehitStim, PunchStim)
    ZOR_DECLARE_SERIALIZE()
};

// A hit that only touches: it converts to no action.
class TouchStim : public HitStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TouchStim, HitStim)
    ZOR_DECLARE_SERIALIZE()
};

// The bounce kinds of the serializer's value list.
enum BounceType : i32
{
    BounceType_1 = 1,
    BounceType_Surface = 2,
    BounceType_7 = 7,
    BounceType_8 = 8,
};

// Makes the touched actor bounce off a surface of normal direction.
class BounceStim : public EventStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BounceStim, EventStim)
    ZOR_DECLARE_SERIALIZE()

public:
    ZOR_EVENT_FIELD(i32, BounceType, bounceType, BounceType_Surface)
    ZOR_EVENT_FIELD(Vec2d, Direction, direction, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, Option, option, false)
    ZOR_EVENT_FIELD(f32, Value, value, 1.0f)
};

// Scares what it touches.
class ScareStim : public EventStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ScareStim, EventStim)
    ZOR_DECLARE_SERIALIZE()
};

// A wind stim that sucks in.
class VacuumStim : public WindStim
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(VacuumStim, WindStim)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
