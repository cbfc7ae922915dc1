#pragma once

#include "core/math/Vec2d.h"
#include "core/types.h"
#include "engine/events/Event.h"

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

    Mode getMode() const { return m_mode; }
    void setMode(Mode mode) { m_mode = mode; }

protected:
    Mode m_mode = modeNone;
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

public:
    bool getEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    f32 getValue1() const { return m_value1; }
    void setValue1(f32 value) { m_value1 = value; }
    f32 getValue2() const { return m_value2; }
    void setValue2(f32 value) { m_value2 = value; }
    f32 getValue3() const { return m_value3; }
    void setValue3(f32 value) { m_value3 = value; }

protected:
    bool m_enable = false;
    f32 m_value1 = 0.0f;
    f32 m_value2 = 0.0f;
    f32 m_value3 = 0.0f;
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

    Kind getKind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }

protected:
    Kind m_kind = kind0;
};

// Broadcast by the fleeing chest: the status that each bullet platform gives
// its own camera-subject registration (false while the chest is a subject).
class QD2_EventUpdateRegisteredSubjectStatus : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventUpdateRegisteredSubjectStatus, Event)

public:
    bool getSubjectStatus() const { return m_subjectStatus; }
    void setSubjectStatus(bool status) { m_subjectStatus = status; }

protected:
    bool m_subjectStatus = false; // runtime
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

    Action getAction() const { return m_action; }
    void setAction(Action action) { m_action = action; }
    bool getOption1() const { return m_option1; }
    void setOption1(bool option) { m_option1 = option; }
    const Vec2d& getVector() const { return m_vector; }
    void setVector(const Vec2d& vector) { m_vector = vector; }
    bool getOption2() const { return m_option2; }
    void setOption2(bool option) { m_option2 = option; }
    f32 getValue() const { return m_value; }
    void setValue(f32 value) { m_value = value; }
    bool getOption3() const { return m_option3; }
    void setOption3(bool option) { m_option3 = option; }
    u32 getNumber() const { return m_number; }
    void setNumber(u32 number) { m_number = number; }

protected:
    Action m_action = action0;
    bool m_option1 = false;
    Vec2d m_vector = Vec2d(0.0f, 0.0f);
    bool m_option2 = false;
    f32 m_value = 0.0f;
    bool m_option3 = false;
    u32 m_number = 0;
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

public:
    bool getOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

protected:
    bool m_open = false; // answer
};

// Opens (open true) or closes the doors of a teleport portal; the portal
// passes both flags on to the breakable-break events of its doors. Neither
// flag travels in data: one read from data asks to close.
class QD2_EventOpenDoor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventOpenDoor, Event)

public:
    bool getOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }
    bool getDoorFlag() const { return m_doorFlag; }
    void setDoorFlag(bool flag) { m_doorFlag = flag; }

protected:
    // Runtime.
    bool m_open = false;
    bool m_doorFlag = false;
};

// Sent by a teleport portal to its own actor when it opens or closes.
class QD2_EventTeleportPortalOpen : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventTeleportPortalOpen, Event)

public:
    bool getOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

protected:
    bool m_open = true; // runtime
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

public:
    bool getEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    bool getOption1() const { return m_option1; }
    void setOption1(bool option) { m_option1 = option; }
    bool getOption2() const { return m_option2; }
    void setOption2(bool option) { m_option2 = option; }

protected:
    bool m_enable = true;
    bool m_option1 = false;
    bool m_option2 = false;
};

class QD2_EventSpawnWave : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventSpawnWave, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getWave() const { return m_wave; }
    void setWave(u32 wave) { m_wave = wave; }
    f32 getValue1() const { return m_value1; }
    void setValue1(f32 value) { m_value1 = value; }
    f32 getValue2() const { return m_value2; }
    void setValue2(f32 value) { m_value2 = value; }
    bool getOption() const { return m_option; }
    void setOption(bool option) { m_option = option; }

protected:
    u32 m_wave = 0;
    f32 m_value1 = 0.0f;
    f32 m_value2 = 0.0f;
    bool m_option = false;
};

class QD2_EventWaveGeneratorNotification : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventWaveGeneratorNotification, Event)
};

class QD2_EventAutomaticPlayerMode : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventAutomaticPlayerMode, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

protected:
    bool m_enable = false;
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

public:
    bool getAllowRegistration() const { return m_allowRegistration; }
    void setAllowRegistration(bool allow) { m_allowRegistration = allow; }

protected:
    bool m_allowRegistration = false;
};
} // namespace ZOR
