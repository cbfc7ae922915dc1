#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "engine/events/EventField.h"
#include "engine/events/GameFlowEvents.h"

// The game as a whole: requests to the game manager (pad rumble, the pad
// button icons of the comic-strip pages, the page of a comic strip) that
// data may hold and the "Event" factory registers; and the notifications of
// the play session (a sequence started, paused, resumed, quit or restarted,
// the player character died, the game progressed, a collectible was found,
// an encyclopedia entry was read, a slide-in panel closed, the rating
// question is due) that only code creates, as local objects broadcast at
// once: no factory registers them and they have no placement creation.
//
// A map's place in the game: its episode (1 to 4), its sequence within the
// episode and its map order, the rank of the map among all maps.

namespace ZOR
{
// Asks for a rumble of the active player's game pad: 0 none, 1 to 14 a
// rumble preset.
class LKF_EventPadRumble : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventPadRumble, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum ePadRumble : i32
    {
        none = 0,
        rumble1 = 1,
        rumble2 = 2,
        rumble3 = 3,
        lightShort = 4,
        mediumShort = 5,
        heavyShort = 6,
        rumble7 = 7,
        rumble8 = 8,
        rumble9 = 9,
        lightLong = 10,
        mediumLong = 11,
        heavyLong = 12,
        rumble13 = 13,
        rumble14 = 14,
    };
    ZOR_EVENT_FIELD(ePadRumble, Rumble, rumble, rumble7)
};

// Shows or hides the game-pad button icons of the comic-strip pages; iconSet
// (1 to 3) selects which icons follow display.
class LKF_EventBDDisplayInputIcons : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventBDDisplayInputIcons, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(bool, Display, display, false)
    ZOR_EVENT_FIELD(u32, IconSet, iconSet, 1)
};

// The page of a comic strip now shown.
class LKF_EventComicStrip : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventComicStrip, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, Page, page, 0)
};

// The player finished a map and moved on; the map fields are the finished
// map's.
class LKF_EventProgression : public EventGameProgression
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventProgression, EventGameProgression)
    ZOR_DECLARE_SERIALIZE()

public:
    enum ProgressionType : i32
    {
        nextMap = 0,           // the next map is in the same sequence
        sequenceCompleted = 1, // it starts another sequence of the episode
        episodeCompleted = 2,  // it is in a later episode
        gameCompleted = 3,
    };
    // All runtime.
    ZOR_EVENT_FIELD(ProgressionType, Kind, kind, nextMap)
    ZOR_EVENT_FIELD(u32, MapOrder, mapOrder, 0)
    ZOR_EVENT_FIELD(u32, Sequence, sequence, 0)
    ZOR_EVENT_FIELD(u32, Episode, episode, 0)
    ZOR_EVENT_FIELD(bool, FirstCompletion, firstCompletion, false)
};

// An encyclopedia entry was read for the first time.
class LKF_EventWikiReadItemFirstTime : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventWikiReadItemFirstTime, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, EntryId, entryId, 0xFFFFFFFFu) // runtime
    ZOR_EVENT_FIELD(u32, ReadCount, readCount, 0)       // runtime: entries read so far
};

// A collectible was found.
class LKF_EventCollectibleFound : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventCollectibleFound, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, CollectibleId, collectibleId, 0xFFFFFFFFu) // runtime: its encyclopedia id
    ZOR_EVENT_FIELD(u32, FoundCount, foundCount, 0)                 // runtime: collectibles found so far
};

// The player left the sequence being played (the session's end).
class LKF_EventQuitSequence : public EventPlayerSession
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventQuitSequence, EventPlayerSession)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_EventQuitSequence() { m_end = true; }
    ZOR_EVENT_FIELD(u32, MapOrder, mapOrder, 0) // runtime
    ZOR_EVENT_FIELD(u32, Episode, episode, 0)   // runtime
};

// The player restarted the sequence. Nothing creates it yet: it exists for
// its class test.
class LKF_EventRestartSequence : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventRestartSequence, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The game was paused.
class LKF_EventPauseSequence : public EventPlayerSession
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventPauseSequence, EventPlayerSession)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_EventPauseSequence() { m_pause = true; }
};

// The game was resumed; the veteran flag is the saved veteran option, so
// constructing one asks the game manager (false without saved data).
class LKF_EventResumeSequence : public EventPlayerSession
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventResumeSequence, EventPlayerSession)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_EventResumeSequence();
};

// The play of a sequence started on a map.
class LKF_EventStartSequence : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventStartSequence, Event)
    ZOR_DECLARE_SERIALIZE()
    // All runtime.
    ZOR_EVENT_FIELD(u32, Sequence, sequence, 0)
    ZOR_EVENT_FIELD(u32, MapOrder, mapOrder, 0)
    ZOR_EVENT_FIELD(u32, Episode, episode, 0)
    ZOR_EVENT_FIELD(u32, CheckpointCount, checkpointCount, 0xFFFFFFFFu)
};

// The player character died on a map.
class LKF_EventPlayerDeath : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventPlayerDeath, Event)
    ZOR_DECLARE_SERIALIZE()
    ZOR_EVENT_FIELD(u32, MapOrder, mapOrder, 0) // runtime
    ZOR_EVENT_FIELD(u32, Episode, episode, 0)   // runtime
};

// An input setting changed. Data may name it; nothing sends or handles it.
class LKF_EventInputSettingChanged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventInputSettingChanged, Event)
    ZOR_DECLARE_SERIALIZE()
};

// A slide-in panel has slid back out.
class LKF_EventEndSliding : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventEndSliding, Event)
    ZOR_DECLARE_SERIALIZE()
};

// The question that leads to the rating prompt is due. Nothing creates it
// yet: it exists for its class test.
class LKF_EventLaunchiRate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventLaunchiRate, Event)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
