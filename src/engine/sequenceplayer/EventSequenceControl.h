#pragma once

#include "core/string/String8.h"
#include "engine/events/Event.h"

// Drives a sequence player: stop, play (from a label when one is given) or
// pause. Cooked after the event's base part: the command (i32), the label,
// and whether a play with a label jumps there even while the player already
// plays.

namespace ZOR
{
class EventSequenceControl : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSequenceControl, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    enum Command : i32
    {
        Command_Stop = 0,
        Command_Play = 1,
        Command_ChangeState = 2,
    };

    Command getCommand() const { return m_command; }
    void setCommand(Command command) { m_command = command; }
    const String8& getLabel() const { return m_label; }
    void setLabel(const String8& label) { m_label = label; }
    bool getJumpWhilePlaying() const { return m_jumpWhilePlaying; }
    void setJumpWhilePlaying(bool jump) { m_jumpWhilePlaying = jump; }

protected:
    Command m_command = Command_Stop;
    String8 m_label;
    bool m_jumpWhilePlaying = false;
};
} // namespace ZOR
