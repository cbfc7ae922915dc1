#pragma once

#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"

// The messages between a sequence player, the actors it takes over, the
// cinematic manager that hands the players to it and back, and the game
// manager (fades, going back to the main menu). Most are cooked into sequence
// tracks or trigger lists; a few are built by the sequence code itself.
//
// Fields marked runtime are not serialized: senders fill them in code; a
// clone or an event read from cooked data has the constructor default.

namespace ZOR
{
// A sequence takes control of the receiving actor (true) or releases it.
class EventSequenceActorActivate : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceActorActivate, Event, 0x42BB4EF3u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getControlled() const { return m_controlled; }
    void setControlled(bool controlled) { m_controlled = controlled; }
    // Set in code only (not serialized): the option the cinematic manager
    // passes with a release when it gives the players back.
    bool getActivateOption() const { return m_activateOption; }
    void setActivateOption(bool option) { m_activateOption = option; }

protected:
    bool m_controlled = true;
    bool m_activateOption = false;
};

// Gives the players back to the game (true) or takes them for the sequence.
class EventSequenceActivatePlayers : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceActivatePlayers, Event, 0xC1B4AADEu)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getActivate() const { return m_activate; }
    void setActivate(bool activate) { m_activate = activate; }
    bool getPlayerOption() const { return m_playerOption; }
    void setPlayerOption(bool option) { m_playerOption = option; }

protected:
    bool m_activate = true;
    bool m_playerOption = false;
};

// Asks the sequence player to remember the current depth of its actors.
class EventSequenceActorSaveZ : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceActorSaveZ, Event, 0x9960F9F8u)
};

// Sets the playing speed of the sequence.
class EventSequenceSpeedChange : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceSpeedChange, Event, 0xB50D406Cu)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getSpeed() const { return m_speed; }
    void setSpeed(f32 speed) { m_speed = speed; }

protected:
    f32 m_speed = 1.f;
};

// Prepares the players' actors for a sequence or releases them.
class EventSequenceActorPrepare : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceActorPrepare, Event, 0xBD746187u)

public:
    bool getPrepare() const { return m_prepare; }
    void setPrepare(bool prepare) { m_prepare = prepare; }
    f32 getValue() const { return m_value; }
    void setValue(f32 value) { m_value = value; }
    bool getOption() const { return m_option; }
    void setOption(bool option) { m_option = option; }

protected:
    // All runtime.
    bool m_prepare = true;
    f32 m_value = 1.f;
    bool m_option = false;
};

// Asks a player's actor whether it is ready for the sequence.
class EventSequenceActorReady : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceActorReady, Event, 0x5F6FAF29u)

public:
    bool getReady() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }

protected:
    bool m_ready = false; // runtime
};

// Enables or disables the events of the named track. Cooked data holds the
// name first, then the switch.
class EventSequenceEnableTrack : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceEnableTrack, Event, 0x2B3A08F9u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getEnable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    const String8& getTrackName() const { return m_trackName; }
    void setTrackName(const String8& name) { m_trackName = name; }

protected:
    bool m_enable = true;
    String8 m_trackName;
};

// Starts a named screen fade (in when fadeIn, else out). Cooked data holds
// the name first, then the direction.
class EventSequenceFade : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceFade, Event, 0x3A768F0Au)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getFadeIn() const { return m_fadeIn; }
    void setFadeIn(bool fadeIn) { m_fadeIn = fadeIn; }
    const StringID& getFadeName() const { return m_fadeName; }
    void setFadeName(const StringID& name) { m_fadeName = name; }

protected:
    bool m_fadeIn = false;
    StringID m_fadeName;
};

// A sequence player changed state (broadcast with its actor as sender).
class EventSequenceChangeState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSequenceChangeState, Event, 0xA8F041B1u)

public:
    enum State : i32
    {
        State_None = -1,
        State_Stopped = 0,
        State_Playing = 1,
        State_Paused = 2,
    };

    i32 getState() const { return m_state; }
    void setState(i32 state) { m_state = state; }

protected:
    i32 m_state = State_None; // runtime
};

// Tells the bound actor that the sequence waits for it.
class EventWaitForActor : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventWaitForActor, Event, 0x339EE4AAu)
};

// Ends the wait of the sequence.
class EventEndWait : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventEndWait, Event, 0xFD6F8A8Bu)
};

// Skips the sequence.
class EventSkipSequence : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventSkipSequence, Event, 0xFD335546u)
};

// Starts or stops a video capture to a file.
class EventVideoCapture : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventVideoCapture, Event, 0x7292D0DFu)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getStart() const { return m_start; }
    void setStart(bool start) { m_start = start; }
    const Path& getPath() const { return m_path; }
    void setPath(const Path& path) { m_path = path; }

protected:
    bool m_start = true;
    Path m_path;
};

// Plays (true) or stops (false) the receiver's movie.
class EventPlayMovie : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPlayMovie, Event, 0x2F8DA1FFu)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getPlay() const { return m_play; }
    void setPlay(bool play) { m_play = play; }

protected:
    bool m_play = true;
};

// Leaves the level for the main menu.
class EventGoToMainMenu : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGoToMainMenu, Event, 0x40CBBAA6u)
};

// Opens (true) or closes (false) the pause menu.
class EventPauseMenu : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventPauseMenu, Event, 0x3309A7C6u)

public:
    bool getPause() const { return m_pause; }
    void setPause(bool pause) { m_pause = pause; }

protected:
    bool m_pause = true; // runtime
};
} // namespace ZOR
