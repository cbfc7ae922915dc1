#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameplayEventField.h"

// The reused events about movement and level objects: wall jumps, geysers
// and pushes, launching children and bullets, bullet directions, teleports,
// dancing, stones, rescues, adversarial matches, snake networks, breakable
// doors, speed limits, ghost recording, forces on bones, ropes and moving
// along a list of positions.

namespace ZOR
{
class QD2_EventWallJump : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventWallJump, Event)
};

// Answered by a geyser platform with its template's behaviour flag.
class QD2_EventQueryGeyserBehavior : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryGeyserBehavior, Event)
    ZOR_EVENT_FIELD(bool, GeyserBehavior, geyserBehavior, false) // answer
};

// Asks a geyser platform whether the sender may jump from position. The
// position starts at zero, so a query read from data or sent unfilled holds
// a defined value.
class QD2_EventQueryCanJumpFromCurrent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryCanJumpFromCurrent, Event)
    ZOR_EVENT_FIELD(Vec2d, Position, position, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, CanJump, canJump, false) // answer
};

class QD2_EventQueryIsReceivingHit : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsReceivingHit, Event)
};

class QD2_EventPushForce : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPushForce, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, Force, force, Vec2d::Zero())
};

class QD2_EventSuperPunchLaunch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSuperPunchLaunch, Event)
};

// Held exactly as a plain Event.
class QD2_EventTriggerBounce : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventTriggerBounce)
};

class QD2_EventQueryChildLaunch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryChildLaunch, Event)
};

// Held exactly as a plain Event.
class QD2_EventChildLaunch : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_EventChildLaunch)
};

class QD2_EventChildLaunchAll : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventChildLaunchAll, Event)
};

class QD2_EventTeleportUsed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTeleportUsed, Event)
};

class QD2_EventDance : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventDance, Event)
};

class QD2_EventActivateStone : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventActivateStone, Event)
};

class QD2_EventRescueFriendly : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventRescueFriendly, Event)
};

class QD2_EventQueryIsRescued : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsRescued, Event)
};

class QD2_EventAdversarialStartMatch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAdversarialStartMatch, Event)
};

// The launch signal between a bullet launcher and its bullet.
class QD2_EventBulletLaunch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBulletLaunch, Event)
};

// Gives a bullet its travel vector (its length is the speed); sender: the
// launcher. Keeps an activator of its own (runtime).
class QD2_EventSetDirection : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetDirection, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(Vec2d, Direction, direction, Vec2d::Zero())
    // Runtime only: a factor the launcher passes along (1), and whether the
    // bullet's first nose check sweeps back to the firing point.
    ZOR_EVENT_FIELD(f32, LaunchFactor, launchFactor, 1.0f)
    ZOR_EVENT_FIELD(bool, Sweep, sweep, false)
    ZOR_EVENT_FIELD(bool, SpareFlag, spareFlag, false)
};

class QD2_EventSnakeNetworkNodeReached : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSnakeNetworkNodeReached, Event)
};

// Breaks a breakable object open (breakOpen) or restores it, at once when
// immediate.
class QD2_EventBreakableBreak : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBreakableBreak, Event)
    ZOR_DECLARE_SERIALIZE()

    ZOR_EVENT_FIELD(bool, BreakOpen, breakOpen, true)
    ZOR_EVENT_FIELD(bool, Immediate, immediate, false)
};

// Asks a breakable object for its state; all three fields are answers.
class QD2_EventBreakableQuery : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventBreakableQuery, Event)
    ZOR_EVENT_FIELD(bool, Broken, broken, false)
    ZOR_EVENT_FIELD(bool, Answered, answered, false)
    ZOR_EVENT_FIELD(bool, Settled, settled, false)
};

class QD2_EventQueryIsJumping : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsJumping, Event)
};

class QD2_EventSetMaxSpeed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetMaxSpeed, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(f32, MaxSpeed, maxSpeed, 0.0f)
    ZOR_EVENT_FIELD(bool, MaxSpeedFlag, maxSpeedFlag, false)
};

class QD2_EventGhostIntruderStartRecord : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventGhostIntruderStartRecord, Event)
};

// A trigger event: activated and activator travel in its payload.
class QD2_EventGhostIntruderZoneTriggerStartDialog : public EventTrigger
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventGhostIntruderZoneTriggerStartDialog, EventTrigger)
    ZOR_DECLARE_SERIALIZE()
};

class QD2_EventGhostOnNewPlayerRecorded : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventGhostOnNewPlayerRecorded, Event)
};

class QD2_EventAddForceBone : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAddForceBone, Event)
};

class QD2_EventCutRope : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCutRope, Event)
};

class QD2_EventMoveToListPos : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventMoveToListPos, Event)
};
} // namespace ZOR
