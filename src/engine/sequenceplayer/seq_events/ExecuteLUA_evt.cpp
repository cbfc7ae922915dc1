#include "engine/sequenceplayer/seq_events/ExecuteLUA_evt.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void ExecuteLUA_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
}

SequenceEvent* ExecuteLUA_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new ExecuteLUA_evt(player, eventTemplate);
}
} // namespace ZOR
