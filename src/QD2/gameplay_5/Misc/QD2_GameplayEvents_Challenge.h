#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/events/Event.h"
#include "engine/events/EventField.h"

// Reused events of teleport portals and their doors, the camera subjects of
// the bullet platforms, control of the player (forced actions and speed,
// respawn object, automatic player, mandatory touch zones, one-player game
// mode) and challenges (score recap, countdown, time attack, training bricks,
// music readers, enemy waves). Level data names them all; the portal, the
// page sequence, the fleeing chest and the bullet platform use five of them.

namespace ZOR
{
class QD2_EventScoreRecapChangeStep : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventScoreRecapChangeStep, Event)
};

class QD2_EventChangeOnePlayerGameMode : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventChangeOnePlayerGameMode, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Mode : i32
    {
        modeNone = -1,
        mode0 = 0,
        mode1 = 1,
    };
    ZOR_EVENT_FIELD(Mode, Mode, mode, modeNone)
};

// Broadcast by the page game sequence when it starts its teleport.
class QD2_EventStartingPortalSequence : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStartingPortalSequence, Event)
};

class QD2_EventForceConstantSpeed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventForceConstantSpeed, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Enable, enable, false)
    ZOR_EVENT_FIELD(f32, Value1, value1, 0.0f)
    ZOR_EVENT_FIELD(f32, Value2, value2, 0.0f)
    ZOR_EVENT_FIELD(f32, Value3, value3, 0.0f)
};

class QD2_EventRegisterMusicReader : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventRegisterMusicReader, Event)
};

class QD2_EventQueryMusicReaderInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryMusicReaderInfo, Event)
};

class QD2_EventScoreRecapTrigger : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventScoreRecapTrigger, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Kind : i32
    {
        kind0 = 0,
        kind1 = 1,
        kind2 = 2,
        kind3 = 3,
    };
    ZOR_EVENT_FIELD(Kind, Kind, kind, kind0)
};

// Broadcast by the fleeing chest: the status that each bullet platform gives
// its own camera-subject registration (false while the chest is a subject).
class QD2_EventUpdateRegisteredSubjectStatus : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventUpdateRegisteredSubjectStatus, Event)
    ZOR_EVENT_FIELD(bool, SubjectStatus, subjectStatus, false) // runtime
};

class QD2_EventForcePlayerAction : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventForcePlayerAction, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Action : i32
    {
        action0 = 0,
        action1 = 1,
        action2 = 2,
        action3 = 3,
        action4 = 4,
    };
    ZOR_EVENT_FIELD(Action, Action, action, action0)
    ZOR_EVENT_FIELD(bool, Option1, option1, false)
    ZOR_EVENT_FIELD(Vec2d, Vector, vector, Vec2d(0.0f, 0.0f))
    ZOR_EVENT_FIELD(bool, Option2, option2, false)
    ZOR_EVENT_FIELD(f32, Value, value, 0.0f)
    ZOR_EVENT_FIELD(bool, Option3, option3, false)
    ZOR_EVENT_FIELD(u32, Number, number, 0)
};

class QD2_EventSetRespawnOnObject : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSetRespawnOnObject, Event)
};

class QD2_EventStartCountdown : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStartCountdown, Event)
};

// Whether the receiver is open.
class QD2_EventQueryOpen : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryOpen, Event)
    ZOR_EVENT_FIELD(bool, Open, open, false) // answer
};

// Opens (open true) or closes the doors of a teleport portal; the portal
// passes both flags on to the breakable-break events of its doors. Neither
// flag travels in data: one read from data asks to close.
class QD2_EventOpenDoor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventOpenDoor, Event)
    // Runtime.
    ZOR_EVENT_FIELD(bool, Open, open, false)
    ZOR_EVENT_FIELD(bool, DoorFlag, doorFlag, false)
};

// Sent by a teleport portal to its own actor when it opens or closes.
class QD2_EventTeleportPortalOpen : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTeleportPortalOpen, Event)
    ZOR_EVENT_FIELD(bool, Open, open, true) // runtime
};

class QD2_EventTriggerStartTimeAttack : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTriggerStartTimeAttack, Event)
};

class QD2_EventTrainingBrickEnd : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTrainingBrickEnd, Event)
};

class QD2_EventTrainingBrickStart : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTrainingBrickStart, Event)
};

class QD2_EventTouchScreenMandatoryZone : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTouchScreenMandatoryZone, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Enable, enable, true)
    ZOR_EVENT_FIELD(bool, Option1, option1, false)
    ZOR_EVENT_FIELD(bool, Option2, option2, false)
};

class QD2_EventSpawnWave : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSpawnWave, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, Wave, wave, 0)
    ZOR_EVENT_FIELD(f32, Value1, value1, 0.0f)
    ZOR_EVENT_FIELD(f32, Value2, value2, 0.0f)
    ZOR_EVENT_FIELD(bool, Option, option, false)
};

class QD2_EventWaveGeneratorNotification : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventWaveGeneratorNotification, Event)
};

class QD2_EventAutomaticPlayerMode : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAutomaticPlayerMode, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Enable, enable, false)
};

class QD2_EventAutomaticPlayerIdChanged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAutomaticPlayerIdChanged, Event)
};

class QD2_EventAutomaticPlayerStartSequence : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAutomaticPlayerStartSequence, Event)
};

class QD2_EventAutomaticPlayerWait : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAutomaticPlayerWait, Event)
};

// Allows or forbids the receiving bullet platform to register its actor as a
// camera subject.
class QD2_EventCameraRegistrerSubject : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCameraRegistrerSubject, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, AllowRegistration, allowRegistration, false)
};
} // namespace ZOR
