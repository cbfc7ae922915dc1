#include "engine/sequenceplayer/seq_events/PlaySkip_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"

namespace ZOR
{
void PlaySkip_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->SerializeEnumBegin("mode", m_mode);
    for (i32 value = -1; value <= 6; ++value)
        serializer->SerializeEnumVar(value, nullptr);
    serializer->SerializeEnumEnd();
}

SequenceEvent* PlaySkip_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlaySkip_evt(player, eventTemplate);
}

void PlaySkip_evt::onBecomeActive()
{
    SequenceEvent::onBecomeActive();
    if (m_player == nullptr)
        return;
    m_player->registerSkipZone(this);
}

void PlaySkip_evt::onBecomeInactive()
{
    SequenceEvent::onBecomeInactive();
    if (m_player == nullptr)
        return;
    m_player->unregisterSkipZone();
}

bool PlaySkip_evt::prefetchResources(int)
{
    if (m_player == nullptr)
        return m_resourcesReady;
    m_resourcesReady = m_player->prefetchResources(m_template->getEndFrame());
    return m_resourcesReady;
}
} // namespace ZOR
