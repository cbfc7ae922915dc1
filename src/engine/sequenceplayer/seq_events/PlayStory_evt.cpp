#include "engine/sequenceplayer/seq_events/PlayStory_evt.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void PlayStory_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->Serialize("storyPath", m_storyPath);
    serializer->Serialize("storyOption", m_storyOption);
    serializer->Serialize("storyParamA", m_storyParamA);
    serializer->Serialize("storyParamB", m_storyParamB);
}

SequenceEvent* PlayStory_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayStory_evt(player, eventTemplate);
}
} // namespace ZOR
