#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "gameplay/GameplayEventField.h"

// The reused events about flying bullets (which players can ride: the
// pedestal), kills, hits and the queries that gameplay objects put to
// enemies and players.

namespace ZOR
{
// Tells a bullet that another bullet ran into it; sender: that bullet.
class QD2_EventFlyingPlatformReaction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventFlyingPlatformReaction, Event)
};

class QD2_EventFlyingPlatformDrived : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventFlyingPlatformDrived, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Driven, driven, false)
};

class QD2_EventQueryHitType : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryHitType, Event)
};

class QD2_EventQueryHitWantedDir : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryHitWantedDir, Event)
};

class QD2_EventQueryIsHit : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsHit, Event)
    ZOR_EVENT_FIELD(bool, IsHit, isHit, false) // answer
};

class QD2_EventQuerySnapData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuerySnapData, Event)
};

// Answered by the reused AI components with their soft-collision radius.
class QD2_EventQueryAIData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryAIData, Event)
    ZOR_EVENT_FIELD(f32, SoftCollisionRadius, softCollisionRadius, 0.0f) // answer
};

class QD2_EventQueryHealth : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryHealth, Event)
    ZOR_EVENT_FIELD(u32, Health, health, 0u) // answer
};

class QD2_EventInstantKill : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventInstantKill, Event)
};

// Kills a bullet after delay seconds (0: its template's delay).
class QD2_EventDelayKill : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventDelayKill, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(f32, Delay, delay, 0.0f)
};

class QD2_EventShowTargets : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventShowTargets, Event)
};

// Keeps the actor that set off its trigger (runtime, not in the payload).
class QD2_EventHandsCaught : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventHandsCaught, Event)
};

class QD2_EventHandsRelease : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventHandsRelease, Event)
};

// An event for a projectile spawner, carrying a path (runtime).
class QD2_EventProjSpowner : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventProjSpowner, Event)
    ZOR_EVENT_FIELD(Path, Path, path, Path())
};

class QD2_EventQueryIsInPedestal : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsInPedestal, Event)
    ZOR_EVENT_FIELD(bool, InPedestal, inPedestal, false) // answer
};

// Asks a player whether the bullet can carry it at snapOffset; supported is
// the answer, flag the sender's mark.
class QD2_EventCheckPedestalSupport : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCheckPedestalSupport, Event)
    ZOR_EVENT_FIELD(Vec2d, SnapOffset, snapOffset, Vec2d::Zero())
    ZOR_EVENT_FIELD(bool, Supported, supported, false)
    ZOR_EVENT_FIELD(bool, Flag, flag, false)
};

class QD2_EventQueryPedestalInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryPedestalInfo, Event)
};

class QD2_EventReleasePedestal : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventReleasePedestal, Event)
};
} // namespace ZOR
