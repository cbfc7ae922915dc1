#include "engine/sequenceplayer/seq_events/PlayWait_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/SequenceEvents.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"

namespace ZOR
{
void PlayWait_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("waitValue", m_waitValue);
}

SequenceEvent* PlayWait_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayWait_evt(player, eventTemplate);
}

void PlayWait_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    if (m_player == nullptr || m_player->getState() != SequencePlayerComponent::State_Playing)
        return;
    if (Actor* actor = getBindedActor())
    {
        EventWaitForActor wait;
        if (Actor* owner = m_player->GetActor())
            wait.setSender(owner->getRef());
        actor->onEvent(&wait);
    }
    m_player->setCurrentFrame(m_template->m_startFrame, true, true, true, false);
}
} // namespace ZOR
