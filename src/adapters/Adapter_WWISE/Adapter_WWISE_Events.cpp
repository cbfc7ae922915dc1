#include "adapters/Adapter_WWISE/Adapter_WWISE.h"

#include "adapters/Adapter_WWISE/Adapter_WWISE_MetronomeState.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/hooks/AudioAdapterHooks.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/WwiseEvents.h"

namespace ZOR
{
namespace
{
// The classes the adapter listens to; the play event arrives through its
// base, the metronomed event.
const u32 kListenedClasses[] = {
    EventLoadWwiseBank::GetClassCRCStatic(),        EventUnloadWwiseBank::GetClassCRCStatic(),
    EventSetWwiseState::GetClassCRCStatic(),        SendMetronomedEvent::GetClassCRCStatic(),
    EventSetWwiseAuxBusEffect::GetClassCRCStatic(), EventResetWwiseAuxBusEffect::GetClassCRCStatic(),
};

template <class E>
E* eventAs(Event* event)
{
    return event->IsClassCRC(E::GetClassCRCStatic()) ? static_cast<E*>(event) : nullptr;
}

EventManager* eventManager()
{
    return Singletons::m_this ? Singletons::m_this->m_eventManager : nullptr;
}

Actor* asActor(BaseObject* object)
{
    return IRTTIObject::SafeDynamicCast<Actor>(object, Actor::GetClassCRCStatic());
}

// Where a metronomed event's event to send goes. From a live sender the path
// is relative to it (a found object that is no actor gives none); when it
// finds nothing at all, the path's text may name an active player, and
// otherwise foundNothing is set. Without a live sender the path is resolved
// from the scene root.
Actor* findTarget(const SendMetronomedEvent& event, bool& fromRoot, bool& foundNothing)
{
    fromRoot = false;
    foundNothing = false;
    Pickable* sender =
        IRTTIObject::SafeDynamicCast<Pickable>(event.getSender().getObject(), Pickable::GetClassCRCStatic());
    if (sender)
    {
        event.m_target.setCachedRef(ObjectRef());
        if (Pickable* found = SceneObjectPathUtils::getObjectFromRelativePath(sender, event.m_target))
            return asActor(found);
        Actor* player = nullptr;
        if (const auto playerByName = ZOR_HOOK(audioAdapterHooks(), playerByName))
        {
            String8 text;
            event.m_target.toString(text);
            player = playerByName(StringID(text));
        }
        foundNothing = player == nullptr;
        return player;
    }
    fromRoot = true;
    return asActor(SceneObjectPathUtils::getObjectFromAbsolutePath(event.m_target));
}

// Fills the request's event to send from the event: delivered at once for
// sync point 0, else kept (a copy) with its target for the musical point.
// A play event's event to send always takes the sender's actor as its
// sender and goes nowhere when no target is found; a metronomed event's
// keeps a sender it has, and goes to the sender's own actor when the path
// finds nothing from it.
void prepareEventToSend(const SendMetronomedEvent& event, AudioSendEventRequest& request, bool isPlayEvent)
{
    Event* toSend = event.getOnPlayEvent();
    if (!toSend || event.getMetronomeType() == SendMetronomedEvent::MetronomeNone)
        return;
    bool fromRoot = false;
    bool foundNothing = false;
    Actor* senderActor = asActor(event.getSender().getObject());
    Actor* target = findTarget(event, fromRoot, foundNothing);
    if (!target && foundNothing && !isPlayEvent)
        target = senderActor;
    if (!target)
        return;
    if (isPlayEvent || !toSend->getSender().isValid())
    {
        toSend->setSender(fromRoot ? target->getRef() : senderActor ? senderActor->getRef() : ObjectRef());
    }
    if (event.m_syncPoint != 0)
    {
        request.setOnPlayEvent(toSend);
        request.receiver = target->getRef();
    }
    else
    {
        target->onEvent(toSend);
    }
}
} // namespace

void Adapter_WWISE::registerListeners()
{
    EventManager* events = eventManager();
    if (!events || m_listening)
        return;
    for (const u32 classId : kListenedClasses)
        events->registerEvent(classId, this);
    m_listening = true;
}

void Adapter_WWISE::unregisterListeners()
{
    EventManager* events = eventManager();
    if (!events || !m_listening)
        return;
    for (const u32 classId : kListenedClasses)
        events->unregisterEvent(classId, this);
    m_listening = false;
}

void Adapter_WWISE::onEvent(Event* event)
{
    if (!event || !m_running)
        return;
    const ObjectRef sender = event->getSender();
    if (EventSetWwiseState* state = eventAs<EventSetWwiseState>(event))
    {
        setRtpc(getIDFromGUID(state->m_groupGUID), getIDFromGUID(state->m_stateGUID), ObjectRef());
    }
    else if (EventLoadWwiseBank* load = eventAs<EventLoadWwiseBank>(event))
    {
        for (u32 i = 0; i < load->m_banks.size(); ++i)
        {
            String8 name;
            load->m_banks[i].toString8(name);
            // An event has no one to report to: the sound engine's refusal
            // is logged by the load, and the bank's sounds stay silent.
            static_cast<void>(loadBank(name.cStr(), sender));
        }
    }
    else if (EventUnloadWwiseBank* unload = eventAs<EventUnloadWwiseBank>(event))
    {
        for (u32 i = 0; i < unload->m_banks.size(); ++i)
        {
            String8 name;
            unload->m_banks[i].toString8(name);
            unloadBank(name.cStr(), sender);
        }
    }
    else if (EventPlayWwiseEvent* playEvent = eventAs<EventPlayWwiseEvent>(event))
    {
        AudioPlayRequest request(getIDFromGUID(playEvent->m_soundGUID), sender, !playEvent->m_playAfterDestroy,
                                 MetronomeType(playEvent->getMetronomeType()), playEvent->m_syncPoint,
                                 playEvent->m_cueId, false);
        prepareEventToSend(*playEvent, request, true);
        play(request);
    }
    else if (SendMetronomedEvent* metronomed = eventAs<SendMetronomedEvent>(event))
    {
        const u32 type = metronomed->getMetronomeType();
        AudioSendEventRequest request(MetronomeType(type), metronomed->m_syncPoint, metronomed->m_cueId);
        prepareEventToSend(*metronomed, request, false);
        // A metronomed event that follows no metronome has no queue to wait
        // in: it is not sent.
        if (type == SendMetronomedEvent::MetronomeNone)
        {
            ZOR_LOG_WARNING("[Adapter_WWISE] a metronomed event follows no metronome: not sent");
            return;
        }
        if (!m_metronomes[type]->sendEventOnNext(request))
            ZOR_LOG_ERROR("[Adapter_WWISE] metronome %u holds too many events: one dropped", type);
    }
    else if (EventSetWwiseAuxBusEffect* setEffect = eventAs<EventSetWwiseAuxBusEffect>(event))
    {
        setBusEffect(getIDFromGUID(setEffect->m_busGUID), setEffect->m_slot, getIDFromGUID(setEffect->m_effectGUID));
    }
    else if (EventResetWwiseAuxBusEffect* resetEffect = eventAs<EventResetWwiseAuxBusEffect>(event))
    {
        reInitBusEffect(getIDFromGUID(resetEffect->m_busGUID), resetEffect->m_slot);
    }
}
} // namespace ZOR
