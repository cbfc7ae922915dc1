#include "engine/sequenceplayer/seq_events/RedirectPatchBank_evt.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void BankChange_TemplateList::Serialize(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("list", m_list, flags);
}

void RedirectPatchBank_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    if (serializer->OpenGroup("bankChanges"))
    {
        m_bankChanges.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}

SequenceEvent* RedirectPatchBank_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new RedirectPatchBank_evt(player, eventTemplate);
}
} // namespace ZOR
