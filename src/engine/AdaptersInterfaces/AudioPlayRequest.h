#pragma once

#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/sound/MetronomeManager.h"

// The records through which sounds are played and events sent in step with a
// music metronome. A request owns its own copy of the event it delivers:
// copying a request copies the event (a new object of the event's class, read
// back from the source written with the runtime flags), so two requests never
// share one.

namespace ZOR
{
class Event;

// Sync point of a metronome at which a request is carried out; 0 is at once.
using AudioSyncPlayAt = u32;

// The metronome value of a request that follows none (carried out at once).
constexpr MetronomeType MetronomeType_None = MetronomeType(4);

class AudioSendEventRequest
{
public:
    AudioSendEventRequest() = default;
    AudioSendEventRequest(MetronomeType metronome, AudioSyncPlayAt playAt, StringID syncId);
    AudioSendEventRequest(const AudioSendEventRequest& other);
    AudioSendEventRequest& operator=(const AudioSendEventRequest& other);
    virtual ~AudioSendEventRequest();

    // Deletes the held event and keeps a copy of 'event' (none for null).
    void setOnPlayEvent(const Event* event);
    Event* getOnPlayEvent() const { return onPlayEvent; }

    Event* onPlayEvent = nullptr; // owned
    MetronomeType metronome = MetronomeType_None;
    AudioSyncPlayAt playAt = 0;
    StringID syncId;
    ObjectRef receiver;
};

class AudioPlayRequest : public AudioSendEventRequest
{
public:
    explicit AudioPlayRequest(u32 soundId);
    AudioPlayRequest(u32 soundId, ObjectRef object);
    AudioPlayRequest(u32 soundId, ObjectRef object, bool playOption, MetronomeType metronome, AudioSyncPlayAt playAt,
                     StringID syncId, bool trackPlayPosition);
    AudioPlayRequest(const AudioPlayRequest& other) = default;
    AudioPlayRequest& operator=(const AudioPlayRequest& other) = default;
    ~AudioPlayRequest() override = default;

    u32 soundId = 0;
    ObjectRef object;
    bool playOption = false;
    bool trackPlayPosition = false;
};
} // namespace ZOR
