#include "LKF/Activators/WwiseActivatorComponent.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/sound/WwiseEvents.h"
#include "gameplay/Components/Misc/LinkComponent.h"

namespace ZOR
{
WwiseActivatorComponent::~WwiseActivatorComponent()
{
    listen(false);
    delete m_cueEvent;
}

void WwiseActivatorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("cueName", m_cueName);
    serializer->SerializeObject("cueEvent", m_cueEvent, getEventFactory(), flags);
}

void WwiseActivatorComponent::setCueEvent(Event* event)
{
    if (event != m_cueEvent)
        delete m_cueEvent;
    m_cueEvent = event;
}

void WwiseActivatorComponent::listen(bool on)
{
    if (on == m_listening)
        return;
    EventManager* events = GameManagerServices::eventManager();
    if (events == nullptr)
        return;
    if (on)
        events->registerEvent(EventMusicCustomCue::GetClassCRCStatic(), this);
    else
        events->unregisterEvent(EventMusicCustomCue::GetClassCRCStatic(), this);
    m_listening = on;
}

void WwiseActivatorComponent::onFinalizeLoad()
{
    m_links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
}

void WwiseActivatorComponent::onBecomeActive()
{
    listen(true);
}

void WwiseActivatorComponent::onBecomeInactive()
{
    listen(false);
}

void WwiseActivatorComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(EventMusicCustomCue::GetClassCRCStatic()))
        return;
    if (static_cast<const EventMusicCustomCue*>(event)->m_cueId != m_cueName)
        return;
    // The event goes as it was loaded, with the sender it was cooked with.
    if (m_links != nullptr && m_cueEvent != nullptr)
        m_links->sendEventToChildren(m_cueEvent, false);
}
} // namespace ZOR
