#include "engine/sequenceplayer/EventSequenceControl.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void EventSequenceControl::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    i32 command = m_command;
    serializer->SerializeEnumBegin("command", command);
    serializer->SerializeEnumVar(Command_Stop, "Stop");
    serializer->SerializeEnumVar(Command_Play, "Play");
    serializer->SerializeEnumVar(Command_ChangeState, "ChangeState");
    serializer->SerializeEnumEnd();
    m_command = static_cast<Command>(command);
    serializer->Serialize("label", m_label);
    serializer->Serialize("jumpWhilePlaying", m_jumpWhilePlaying);
}
} // namespace ZOR
