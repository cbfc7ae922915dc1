#include "engine/AdaptersInterfaces/AudioPlayRequest.h"

#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"

namespace ZOR
{
namespace
{
// A new event of the source's class carrying the source's serialized
// fields; null for null, or (logged) when the copy cannot be made.
Event* copyEvent(const Event* source)
{
    // Writing does not change the source; the clone interface takes it mutable.
    return source ? cloneEvent(const_cast<Event*>(source)) : nullptr;
}
} // namespace

AudioSendEventRequest::AudioSendEventRequest(MetronomeType metronomeType, AudioSyncPlayAt syncPlayAt, StringID id)
    : metronome(metronomeType), playAt(syncPlayAt), syncId(id)
{
}

AudioSendEventRequest::AudioSendEventRequest(const AudioSendEventRequest& other)
    : onPlayEvent(copyEvent(other.onPlayEvent)), metronome(other.metronome), playAt(other.playAt), syncId(other.syncId),
      receiver(other.receiver)
{
}

AudioSendEventRequest& AudioSendEventRequest::operator=(const AudioSendEventRequest& other)
{
    if (this == &other)
        return *this;
    setOnPlayEvent(other.onPlayEvent);
    metronome = other.metronome;
    playAt = other.playAt;
    syncId = other.syncId;
    receiver = other.receiver;
    return *this;
}

AudioSendEventRequest::~AudioSendEventRequest()
{
    delete onPlayEvent;
}

void AudioSendEventRequest::setOnPlayEvent(const Event* event)
{
    // The copy is made first: 'event' may be the one held now.
    Event* copy = copyEvent(event);
    delete onPlayEvent;
    onPlayEvent = copy;
}

AudioPlayRequest::AudioPlayRequest(u32 id) : soundId(id) {}

AudioPlayRequest::AudioPlayRequest(u32 id, ObjectRef target) : soundId(id), object(target) {}

AudioPlayRequest::AudioPlayRequest(u32 id, ObjectRef target, bool option, MetronomeType metronomeType,
                                   AudioSyncPlayAt syncPlayAt, StringID sync, bool trackPosition)
    : AudioSendEventRequest(metronomeType, syncPlayAt, sync), soundId(id), object(target), playOption(option),
      trackPlayPosition(trackPosition)
{
}
} // namespace ZOR
