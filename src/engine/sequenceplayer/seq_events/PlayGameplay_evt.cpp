#include "engine/sequenceplayer/seq_events/PlayGameplay_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
PlayGameplay_evtTemplate::~PlayGameplay_evtTemplate()
{
    delete m_startEvent;
    delete m_endEvent;
}

void PlayGameplay_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("startText", m_startText);
    serializer->SerializeObject("startEvent", m_startEvent, getEventFactory(), flags);
    serializer->Serialize("endText", m_endText);
    serializer->SerializeObject("endEvent", m_endEvent, getEventFactory(), flags);
    serializer->Serialize("once", m_once);
    serializer->Serialize("spareFlag", m_spareFlag);
}

SequenceEvent* PlayGameplay_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayGameplay_evt(player, eventTemplate);
}

bool PlayGameplay_evt::deliver(Event* event, bool link)
{
    const auto* t = static_cast<const PlayGameplay_evtTemplate*>(m_template);
    Actor* owner = m_player != nullptr ? m_player->GetActor() : nullptr;
    event->setSender(owner != nullptr ? ObjectRef(owner->getRef()) : ObjectRef());
    bool delivered = false;
    if (t->m_actorPath.isValid())
    {
        if (link && getBindedActor() == nullptr)
            linkBindedActor(false);
        if (Actor* actor = getBindedActor())
        {
            actor->onEvent(event);
            delivered = true;
        }
    }
    else if (Singletons::m_this != nullptr && Singletons::m_this->m_eventManager != nullptr)
    {
        Singletons::m_this->m_eventManager->broadcastEvent(event);
        delivered = true;
    }
    event->setSender(ObjectRef());
    return delivered;
}

void PlayGameplay_evt::forceCurrentFrame(int)
{
    const auto* t = static_cast<const PlayGameplay_evtTemplate*>(m_template);
    if (t->m_startEvent == nullptr || (t->m_once && m_sent))
        return;
    if (deliver(t->m_startEvent, true))
        m_sent = true;
}

void PlayGameplay_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    const auto* t = static_cast<const PlayGameplay_evtTemplate*>(m_template);
    if (t->m_endEvent != nullptr)
        deliver(t->m_endEvent, false);
    m_sent = false;
}
} // namespace ZOR
