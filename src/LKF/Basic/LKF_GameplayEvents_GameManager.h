#pragma once

#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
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

    ePadRumble getRumble() const { return m_rumble; }
    void setRumble(ePadRumble rumble) { m_rumble = rumble; }

protected:
    ePadRumble m_rumble = rumble7;
};

// Shows or hides the game-pad button icons of the comic-strip pages; iconSet
// (1 to 3) selects which icons follow display.
class LKF_EventBDDisplayInputIcons : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventBDDisplayInputIcons, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getDisplay() const { return m_display; }
    void setDisplay(bool display) { m_display = display; }
    u32 getIconSet() const { return m_iconSet; }
    void setIconSet(u32 iconSet) { m_iconSet = iconSet; }

protected:
    bool m_display = false;
    u32 m_iconSet = 1;
};

// The page of a comic strip now shown.
class LKF_EventComicStrip : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_EventComicStrip, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getPage() const { return m_page; }
    void setPage(u32 page) { m_page = page; }

protected:
    u32 m_page = 0;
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

    ProgressionType getKind() const { return m_kind; }
    void setKind(ProgressionType kind) { m_kind = kind; }
    u32 getMapOrder() const { return m_mapOrder; }
    void setMapOrder(u32 order) { m_mapOrder = order; }
    u32 getSequence() const { return m_sequence; }
    void setSequence(u32 sequence) { m_sequence = sequence; }
    u32 getEpisode() const { return m_episode; }
    void setEpisode(u32 episode) { m_episode = episode; }
    bool getFirstCompletion() const { return m_firstCompletion; }
    void setFirstCompletion(bool first) { m_firstCompletion = first; }

protected:
    // All runtime.
    ProgressionType m_kind = nextMap;
    u32 m_mapOrder = 0;
    u32 m_sequence = 0;
    u32 m_episode = 0;
    bool m_firstCompletion = false;
};

// An encyclopedia entry was read for the first time.
class LKF_EventWikiReadItemFirstTime : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventWikiReadItemFirstTime, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getEntryId() const { return m_entryId; }
    void setEntryId(u32 entryId) { m_entryId = entryId; }
    u32 getReadCount() const { return m_readCount; }
    void setReadCount(u32 count) { m_readCount = count; }

protected:
    u32 m_entryId = 0xFFFFFFFFu; // runtime
    u32 m_readCount = 0;         // runtime: entries read so far
};

// A collectible was found.
class LKF_EventCollectibleFound : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventCollectibleFound, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getCollectibleId() const { return m_collectibleId; }
    void setCollectibleId(u32 id) { m_collectibleId = id; }
    u32 getFoundCount() const { return m_foundCount; }
    void setFoundCount(u32 count) { m_foundCount = count; }

protected:
    u32 m_collectibleId = 0xFFFFFFFFu; // runtime: its encyclopedia id
    u32 m_foundCount = 0;              // runtime: collectibles found so far
};

// The player left the sequence being played (the session's end).
class LKF_EventQuitSequence : public EventPlayerSession
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventQuitSequence, EventPlayerSession)
    ZOR_DECLARE_SERIALIZE()

public:
    LKF_EventQuitSequence() { m_end = true; }

    u32 getMapOrder() const { return m_mapOrder; }
    void setMapOrder(u32 order) { m_mapOrder = order; }
    u32 getEpisode() const { return m_episode; }
    void setEpisode(u32 episode) { m_episode = episode; }

protected:
    u32 m_mapOrder = 0; // runtime
    u32 m_episode = 0;  // runtime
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

public:
    u32 getSequence() const { return m_sequence; }
    void setSequence(u32 sequence) { m_sequence = sequence; }
    u32 getMapOrder() const { return m_mapOrder; }
    void setMapOrder(u32 order) { m_mapOrder = order; }
    u32 getEpisode() const { return m_episode; }
    void setEpisode(u32 episode) { m_episode = episode; }
    u32 getCheckpointCount() const { return m_checkpointCount; }
    void setCheckpointCount(u32 count) { m_checkpointCount = count; }

protected:
    // All runtime.
    u32 m_sequence = 0;
    u32 m_mapOrder = 0;
    u32 m_episode = 0;
    u32 m_checkpointCount = 0xFFFFFFFFu;
};

// The player character died on a map.
class LKF_EventPlayerDeath : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(LKF_EventPlayerDeath, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 getMapOrder() const { return m_mapOrder; }
    void setMapOrder(u32 order) { m_mapOrder = order; }
    u32 getEpisode() const { return m_episode; }
    void setEpisode(u32 episode) { m_episode = episode; }

protected:
    u32 m_mapOrder = 0; // runtime
    u32 m_episode = 0;  // runtime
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
