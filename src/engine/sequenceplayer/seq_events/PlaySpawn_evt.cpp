#include "engine/sequenceplayer/seq_events/PlaySpawn_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"

namespace ZOR
{
void PlaySpawn_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("spareFlag", m_spareFlag);
    serializer->Serialize("keepAfterEnd", m_keepAfterEnd);
    serializer->Serialize("actorFile", m_actorFile);
    serializer->Serialize("spawnOffset", m_spawnOffset);
    serializer->Serialize("spawnFlipped", m_spawnFlipped);
    serializer->Serialize("sparePath", m_sparePath);
}

SequenceEvent* PlaySpawn_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlaySpawn_evt(player, eventTemplate);
}

void PlaySpawn_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    m_activated = false;
    Actor* actor = getBindedActor();
    if (actor == nullptr)
        return;
    if (m_player != nullptr)
        m_player->controlActor(actor->getRef(), false, true);
    actor->setIsRunning(true);
    if (getWithActorTemplate()->m_takeControl)
    {
        EventSequenceActorActivate activate;
        activate.setControlled(true);
        actor->onEvent(&activate);
    }
    m_activated = true;
}

void PlaySpawn_evt::forceCurrentFrame(int)
{
    Actor* actor = getBindedActor();
    if (actor != nullptr && !actor->isRunning() && !m_activated)
        onBecomeActive();
}

void PlaySpawn_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    m_activated = false;
    Actor* actor = getBindedActor();
    const auto* t = static_cast<const PlaySpawn_evtTemplate*>(m_template);
    if (actor == nullptr || t->m_keepAfterEnd)
        return;
    if (actor->GetComponent<KeepAliveComponent>() != nullptr)
    {
        EventDie die;
        actor->onEvent(&die);
        return;
    }
    if (m_player != nullptr)
        m_player->releaseActor(actor->getRef(), false);
    actor->setIsRunning(false);
}
} // namespace ZOR
