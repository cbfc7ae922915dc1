#include "engine/sound/WwiseEvents.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/events/EventFactory.h"

namespace ZOR
{
void EventLoadWwiseBank::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("banks", m_banks, flags);
}

void EventUnloadWwiseBank::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("banks", m_banks, flags);
}

void EventSetWwiseState::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("groupGUID", m_groupGUID);
    serializer->Serialize("stateGUID", m_stateGUID);
}

void EventSetWwiseSwitch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("groupGUID", m_groupGUID);
    serializer->Serialize("switchGUID", m_switchGUID);
}

SendMetronomedEvent::~SendMetronomedEvent()
{
    delete m_onPlayEvent;
}

void SendMetronomedEvent::setOnPlayEvent(Event* event)
{
    // The clone is made first: 'event' may be the one held now.
    Event* copy = event ? cloneEvent(event) : nullptr;
    delete m_onPlayEvent;
    m_onPlayEvent = copy;
}

void SendMetronomedEvent::serializeMetronomedPart(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("metronomeType", m_metronomeType);
    serializer->Serialize("syncPoint", m_syncPoint);
    // The cue exists in the data only for the custom-cue sync point.
    if (m_syncPoint == SyncCustomCue)
        serializer->Serialize("cueId", m_cueId);
    serializer->SerializeObject("onPlayEvent", m_onPlayEvent, getEventFactory(), flags);
    serializer->Serialize("target", m_target);
}

void SendMetronomedEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializeMetronomedPart(serializer, flags);
}

void EventPlayWwiseEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SendMetronomedEvent");
    serializeMetronomedPart(serializer, flags);
    serializer->CloseGroupSuper("SendMetronomedEvent");
    serializer->Serialize("soundGUID", m_soundGUID);
    serializer->Serialize("playAfterDestroy", m_playAfterDestroy);
}

void EventSetWwiseAuxBusEffect::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("busGUID", m_busGUID);
    serializer->Serialize("effectGUID", m_effectGUID);
    serializer->Serialize("slot", m_slot);
}

void EventResetWwiseAuxBusEffect::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("busGUID", m_busGUID);
    serializer->Serialize("slot", m_slot);
}

void EventMusicCustomCue::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize("metronomeType", m_metronomeType);
    serializer->Serialize("cueId", m_cueId);
}
} // namespace ZOR
