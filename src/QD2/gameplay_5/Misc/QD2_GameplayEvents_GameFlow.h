#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "QD2/gameplay_5/Misc/QD2_EventBaseSerialize.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/types.h"
#include "engine/events/Event.h"

// Reused events of teleport portals and their doors, the page sequence that
// leads the players through a portal, map loading and the front-end flow
// (credits, level menu, competitions, score recaps). The page sequence asks
// a portal for its door data and door state, the page portal asks an entering
// actor whether it may be teleported, and the game manager loads the map that
// QD2_EventLoadMap names. The camera limiter query lives with the camera
// (QD2/gameplay_1/Camera).
//
// The launch-credits and stop-credits requests that the gameplay screen
// listens for are made by code only: no factory knows them, so no data
// holds them.

namespace ZOR
{
// Held in data exactly as a plain Event.
class QD2_MusicScoreOpenEvent : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_MusicScoreOpenEvent)
};

// Held in data exactly as a plain Event.
class QD2_MusicScoreCloseEvent : public Event
{
    ZOR_DECLARE_EVENT_WITH_BASE_SERIALIZE(QD2_MusicScoreCloseEvent)
};

class QD2_EventPlayTeleportEndFX : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayTeleportEndFX, Event)
};

class QD2_EventPlayAppearFX : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayAppearFX, Event)
};

class QD2_EventPlayTransformFX : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventPlayTransformFX, Event)
};

// Asks for the credits to roll; the flag follows the Event fields.
class QD2_EventLaunchCredits : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventLaunchCredits, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }

protected:
    bool m_flag = false;
};

// Asks for the credits to stop.
class QD2_EventStopCredits : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventStopCredits, Event)
};

// Asks the game to load the map at mapPath.
class QD2_EventLoadMap : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventLoadMap, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    const Path& getMapPath() const { return m_mapPath; }
    void setMapPath(const Path& path) { m_mapPath = path; }

protected:
    Path m_mapPath;
};

class QD2_EventQueryTeleportTrailData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryTeleportTrailData, Event)
};

// Whether a stargate may be used; keeps the activator that a trigger hands
// over.
class QD2_EventQueryIsStargateValid : public EventWithOwnActivator
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryIsStargateValid, Event)

public:
    bool getValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

protected:
    bool m_valid = true; // answer
};

// Asks a portal where its door is and where a traveller leaves it. The sender
// sets depth and useDepth; a portal fills the rest and the has... flags of
// what it filled.
class QD2_EventQueryDoorData : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryDoorData, Event)

public:
    // Runtime, in the order the query lists them.
    f32 m_depth = 0.0f;
    Vec3d m_doorPosition = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_exitPosition = Vec3d(0.0f, 0.0f, 0.0f);
    Vec3d m_walkOutPosition = Vec3d(0.0f, 0.0f, 0.0f);
    bool m_hasDoorPosition = false;
    bool m_hasExitPositions = false;
    bool m_useDepth = false;
    bool m_flipped = false;
    bool m_hasFlip = false;
    bool m_cameraTransition = false;
};

// Asks a portal whether its door lets the travellers through; a portal
// without a door child leaves both answers true.
class QD2_EventQueryDoorState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryDoorState, Event)

public:
    bool getDoorFlag() const { return m_doorFlag; }
    void setDoorFlag(bool flag) { m_doorFlag = flag; }
    bool getCanProceed() const { return m_canProceed; }
    void setCanProceed(bool canProceed) { m_canProceed = canProceed; }

protected:
    // Answers.
    bool m_doorFlag = true;
    bool m_canProceed = true;
};

class QD2_EventExitRitualStart : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventExitRitualStart, Event)
};

class QD2_EventQueryScoreRecapRewardInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryScoreRecapRewardInfo, Event)
};

class QD2_EventScoreRecapRewardInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventScoreRecapRewardInfo, Event)
};

class QD2_EventQuickLaunchUsed : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQuickLaunchUsed, Event)
};

class QD2_EventCompetitionsInfo : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventCompetitionsInfo, Event)
};

class QD2_EventLevelMenu : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventLevelMenu, Event)
};

// Asks an actor entering a page portal whether it may be teleported; nobody
// refuses, so every actor is accepted.
class QD2_EventQueryTeleport : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventQueryTeleport, Event)

public:
    bool getAllowed() const { return m_allowed; }
    void setAllowed(bool allowed) { m_allowed = allowed; }

protected:
    bool m_allowed = true; // answer
};

// Its configuration list never travels and nothing fills or reads it, so the
// class carries no list.
class QD2_EventInvasionConfig : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_EventInvasionConfig, Event)
};

// Broadcast by the page sequence when it starts its fade-in. Only code
// creates it.
class QD2_FadeInStartedEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(QD2_FadeInStartedEvent, Event)
};
} // namespace ZOR
