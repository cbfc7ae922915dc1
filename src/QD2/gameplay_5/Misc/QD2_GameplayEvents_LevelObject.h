#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "gameplay/GameplayEventField.h"

// The reused events that drive level objects: dig shapes, always-active
// switching, teleport portals and page teleports, pipes, depth doors,
// stargates, scaling tunnels and funnels, and the geysers' wind tunnels.

namespace ZOR
{
// Switches the receiving actor's dig shape on or off; a radius of 0 or more
// becomes the shape's radius, a negative one keeps it.
class QD2_EventDigEnable : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventDigEnable, Event)
    ZOR_DECLARE_SERIALIZE()

    ZOR_EVENT_FIELD(bool, Enable, enable, true)
    ZOR_EVENT_FIELD(f32, Radius, radius, -1.0f)
};

class QD2_EventCharmstubOfferEnd : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCharmstubOfferEnd, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(i32, Value, value, -1)
};

class QD2_EventAlwaysActive_Start : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAlwaysActive_Start, Event)
};

class QD2_EventAlwaysActive_Stop : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAlwaysActive_Stop, Event)
};

// Starts (begin) or ends a page teleport at a teleport portal. begin is
// runtime: fired from data, the event always begins.
class QD2_EventPageTeleportProcess : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPageTeleportProcess, Event)
    ZOR_EVENT_FIELD(bool, Begin, begin, true)
};

class QD2_EventCaughtInPipe : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCaughtInPipe, Event)
};

// Sends a character through a door into another depth; a listener for it
// also receives QD2_EventExitZDoor.
class QD2_EventEnterZDoor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventEnterZDoor, Event)
};

class QD2_EventExitZDoor : public QD2_EventEnterZDoor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventExitZDoor, QD2_EventEnterZDoor)
    ZOR_DECLARE_SERIALIZE()
};

class QD2_EventStargateTrigger : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStargateTrigger, Event)
};

class QD2_EventStargateFinished : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStargateFinished, Event)
};

class QD2_EventStargateActivationQuery : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStargateActivationQuery, Event)
};

class QD2_EventScaleTunnelTrigger : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventScaleTunnelTrigger, Event)
};

class QD2_EventScaleFunnelTrigger : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventScaleFunnelTrigger, Event)
};

class QD2_EventMoveOnPolylineFromNautilus : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventMoveOnPolylineFromNautilus, Event)
};

// Answered by a geyser platform with its wind-tunnel data.
class QD2_EventQueryWindTunnelInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryWindTunnelInfo, Event)
    ZOR_EVENT_FIELD(Vec2d, TunnelVector1, tunnelVector1, Vec2d::Zero())
    ZOR_EVENT_FIELD(Vec2d, TunnelVector2, tunnelVector2, Vec2d::Zero())
    ZOR_EVENT_FIELD(u32, TunnelValue, tunnelValue, 0xFFFFFFFFu)
};
} // namespace ZOR
