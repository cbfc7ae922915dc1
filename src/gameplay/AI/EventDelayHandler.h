#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Sends events to one actor or to the children of a link component, at once
// or after a delay. A delayed send keeps a private copy of the event and
// hands it to each receiver once that receiver's delay has passed; the
// caller keeps its own event. A link child's delay is its "delay" tag. A
// single handler, made by create() at start-up, updated after the world
// update unless the game is paused, and released by destroy() at shutdown.

namespace ZOR
{
class Actor;
class Event;
class LinkComponent;

class EventDelayHandler
{
public:
    struct DelayedChild
    {
        ObjectRef m_receiver;
        f32 m_delay = 0.0f;
    };
    using ReceiverList = vector<DelayedChild, MemoryId::mId_Vector>;

    struct DelayedEvent
    {
        Event* m_event = nullptr; // owned copy
        ReceiverList m_receivers;
        f32 m_elapsed = 0.0f;
    };

    EventDelayHandler();
    // reset().
    ~EventDelayHandler();

    EventDelayHandler(const EventDelayHandler&) = delete;
    EventDelayHandler& operator=(const EventDelayHandler&) = delete;

    // Allocates the handler (null when no memory) into s_instance.
    static void create();
    // Releases it when set and clears s_instance.
    static void destroy();

    // Every child of the link, in link order, whose path resolves from the
    // owner: with untaggedOnly, links that carry tags but no "delay" tag are
    // left out. A child is served at once when immediate is set or its
    // "delay" tag is missing or not positive, else after that delay.
    void sendEventToChildren(const LinkComponent* link, Event* event, bool untaggedOnly, bool immediate);
    // The same over the links carrying the tag (no untagged filter).
    void sendEventToChildren(const LinkComponent* link, Event* event, const StringID& tag, bool immediate);
    // Every link carrying the tag, after delay seconds when delay > 1e-5
    // (the links' own delays are not read), else at once.
    void sendEventToChildren(const LinkComponent* link, Event* event, const StringID& tag, f32 delay);
    // The receiver gets the event at once when delay <= 0, else a copy
    // after delay seconds.
    void sendEvent(Actor* receiver, Event* event, f32 delay);

    // Takes in the sends made since the last update, advances every queued
    // event by dt and serves the receivers whose delay is strictly below
    // its elapsed time; receivers that are gone are dropped, and an event
    // left without receivers is deleted.
    void update(f32 dt);
    // Deletes every queued event without delivering it (during update, the
    // copies go once the update ends: a receiver may still hold one).
    void reset();

    u32 getUpdateCount() const { return m_updateCount; }
    // Queued events: those being counted down and those sent since the
    // last update.
    const vector<DelayedEvent, MemoryId::mId_Vector>& getActiveQueue() const { return m_active; }
    const vector<DelayedEvent, MemoryId::mId_Vector>& getIncomingQueue() const { return m_incoming; }

    static EventDelayHandler* s_instance;

private:
    // Queues a copy of the event for the receivers (nothing for none, or
    // when the copy cannot be made).
    void queue(Event* event, ReceiverList& receivers);
    template <typename Select>
    void sendToLinks(const LinkComponent* link, Event* event, Select&& select);

    vector<DelayedEvent, MemoryId::mId_Vector> m_active;
    vector<DelayedEvent, MemoryId::mId_Vector> m_incoming;
    // Copies reset during update, deleted when it ends.
    vector<Event*, MemoryId::mId_Vector> m_retired;
    bool m_updating = false;
    u32 m_updateCount = 0;
};
} // namespace ZOR
