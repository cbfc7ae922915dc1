#include "engine/sequenceplayer/seq_events/Label_evt.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void Label_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->Serialize("labelName", m_labelName);
}

SequenceEvent* Label_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new Label_evt(player, eventTemplate);
}
} // namespace ZOR
