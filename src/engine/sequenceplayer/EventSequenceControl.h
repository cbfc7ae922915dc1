#pragma once

#include "core/string/String8.h"
#include "engine/events/Event.h"

// Drives a sequence player: stop, play (from a label when one is given) or
// change its state. Cooked after the event's base part: the command (i32),
// the label, the flag.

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
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }

protected:
    Command m_command = Command_Stop;
    String8 m_label;
    bool m_flag = false;
};
} // namespace ZOR
