#include "engine/sequenceplayer/seq_events/PlayLoop_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"

#include <algorithm>

namespace ZOR
{
void PlayLoop_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->Serialize("refreshOnLoop", m_refreshOnLoop);
}

SequenceEvent* PlayLoop_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayLoop_evt(player, eventTemplate);
}

void PlayLoop_evt::onBecomeInactive()
{
    SequenceEvent::onBecomeInactive();
    if (m_player == nullptr || m_player->getState() != SequencePlayerComponent::State_Playing)
        return;
    if (m_player->getCurrentFrame() != m_template->getEndFrame())
        return;
    const bool refresh = static_cast<const PlayLoop_evtTemplate*>(m_template)->m_refreshOnLoop;
    m_player->setCurrentFrame(std::max(m_template->getStartFrame(), 0), false, false, refresh, false);
}
} // namespace ZOR
