#pragma once

#include "engine/events/Event.h"
#include "engine/events/TriggerEvents.h"

// The events of ghost recording and replay (an actor's recorded frames
// played back later). Cooked data may name them, so their payloads are fixed
// for reading such data; the engine itself neither sends nor tests them.

namespace ZOR
{
class EventGhostOnLoaded : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGhostOnLoaded, Event, 0xBA62DB78u)
};

class EventGhostOnSaving : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGhostOnSaving, Event, 0x750552D7u)
};

class EventGhostOnSaved : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGhostOnSaved, Event, 0xD17A3F58u)
};

// A ghost's trigger value, with the runtime activator.
class EventGhostTrigger : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGhostTrigger, Event, 0x7130EB99u)
    ZOR_DECLARE_SERIALIZE()

public:
    ObjectRef getActivator() const override { return m_activator; }
    void setActivator(ObjectRef activator) override { m_activator = activator; }

    u32 getTriggerValue() const { return m_triggerValue; }
    void setTriggerValue(u32 value) { m_triggerValue = value; }

protected:
    u32 m_triggerValue = 1;
    ObjectRef m_activator = ObjectRef::InvalidRef; // runtime
};

// A trigger signal of a ghost: the whole trigger payload (inside the
// "EventTrigger" super-group), then two options.
class EventGhostHitTrigger : public EventTrigger
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGhostHitTrigger, EventTrigger, 0x824DC666u)
    ZOR_DECLARE_SERIALIZE()

public:
    bool getFirstOption() const { return m_firstOption; }
    void setFirstOption(bool option) { m_firstOption = option; }
    bool getSecondOption() const { return m_secondOption; }
    void setSecondOption(bool option) { m_secondOption = option; }

protected:
    bool m_firstOption = false;
    bool m_secondOption = false;
};

class EventGhostOnRecordingFrame : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGhostOnRecordingFrame, Event, 0x43F34BD9u)
};

class EventGhostOnReadingFrame : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(EventGhostOnReadingFrame, Event, 0x68B6BDFBu)
};
} // namespace ZOR
