#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectPath.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"

// The audio events: designers and gameplay load and unload banks, set
// states and switches, post sound-engine events (at once or on a musical
// point), send any event on a musical point and change bus effects; the
// audio adapter tells about music cues and headphones. Sound-engine objects
// are named by GUID (see SoundConfig.h). Each payload is the Event part, then
// the class's own fields in order.

namespace ZOR
{
class EventLoadWwiseBank : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventLoadWwiseBank, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    vector<Path, MemoryId::mId_Vector> m_banks;
};

class EventUnloadWwiseBank : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventUnloadWwiseBank, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    vector<Path, MemoryId::mId_Vector> m_banks;
};

class EventSetWwiseState : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetWwiseState, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_groupGUID = StringID(StringID::InvalidId);
    StringID m_stateGUID = StringID(StringID::InvalidId);
};

class EventSetWwiseSwitch : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetWwiseSwitch, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_groupGUID = StringID(StringID::InvalidId);
    StringID m_switchGUID = StringID(StringID::InvalidId);
};

// An event delivered to its target at a musical point of a metronome.
class SendMetronomedEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SendMetronomedEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 MetronomeNone = 4;
    static constexpr u32 SyncCustomCue = 5;

    SendMetronomedEvent() = default;
    ~SendMetronomedEvent() override;
    SendMetronomedEvent(const SendMetronomedEvent&) = delete;
    SendMetronomedEvent& operator=(const SendMetronomedEvent&) = delete;

    // Deletes the held event, then keeps a clone of 'event' (none for null).
    void setOnPlayEvent(Event* event);
    Event* getOnPlayEvent() const { return m_onPlayEvent; }
    // The metronome followed: 0 to 2, or MetronomeNone for any other stored
    // value (cooked data may hold anything there).
    u32 getMetronomeType() const { return m_metronomeType < 3 ? m_metronomeType : MetronomeNone; }

    u32 m_metronomeType = MetronomeNone;
    u32 m_syncPoint = 0;
    StringID m_cueId = StringID(StringID::InvalidId); // stored only with sync point 5
    ObjectPath m_target;

protected:
    void serializeMetronomedPart(CSerializerObject* serializer, u32 flags);

    Event* m_onPlayEvent = nullptr; // owned
};

// Posts a sound-engine event on the sender's sound object.
class EventPlayWwiseEvent : public SendMetronomedEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventPlayWwiseEvent, SendMetronomedEvent)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_soundGUID = StringID(StringID::InvalidId);
    bool m_playAfterDestroy = false;
};

class EventSetWwiseAuxBusEffect : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventSetWwiseAuxBusEffect, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    static const char* getObjName() { return nullptr; }

    StringID m_busGUID = StringID(StringID::InvalidId);
    StringID m_effectGUID = StringID(StringID::InvalidId);
    u32 m_slot = 0;
};

class EventResetWwiseAuxBusEffect : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventResetWwiseAuxBusEffect, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    StringID m_busGUID = StringID(StringID::InvalidId);
    u32 m_slot = 0;
};

class EventMusicCustomCue : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventMusicCustomCue, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 m_metronomeType = SendMetronomedEvent::MetronomeNone;
    StringID m_cueId = StringID(StringID::InvalidId);
};

class EventHeadphonesPlugged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHeadphonesPlugged, Event)
};

class EventHeadphonesUnplugged : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventHeadphonesUnplugged, Event)
};
} // namespace ZOR
