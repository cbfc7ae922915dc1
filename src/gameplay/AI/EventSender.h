#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// A send-this-event setting that components embed: one event configured in
// data and where it goes (the owner, the owner's linked children, the actor
// that caused the send, every listener), optionally only the first time.

namespace ZOR
{
class Actor;
class CSerializerObject;
class Event;
class LinkComponent;

class EventSender
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EventSender)

public:
    EventSender() = default;
    virtual ~EventSender();
    EventSender(const EventSender&) = delete;
    EventSender& operator=(const EventSender&) = delete;

    // Binds the sender to its owner and the owner's link component; with
    // createDefault and no event configured, an activating EventTrigger.
    void init(Actor* owner, bool createDefault);
    // Sends the event (nothing without one, or when sent before with
    // 'once'), with the owner as sender and the activator set on it.
    void sendEvent(Actor* activator, bool fromCheckpoint);

    // An owned list of senders in data: its count under name, then each
    // sender in a "VAL" group; reading replaces (and deletes) what the list
    // held.
    // One sender in a group of its own under name (absent groups leave it
    // as it is).
    static void serializeGroup(CSerializerObject* serializer, const char* name, EventSender& sender, u32 flags);
    static void serializeList(CSerializerObject* serializer, const char* name, vector<EventSender*>& senders,
                              u32 flags);

    Event* getEvent() const { return m_event; }
    // Takes ownership of the event (the previous one is deleted).
    void setEvent(Event* event);
    bool wasSent() const { return m_sent; }

    bool m_once = true;
    bool m_toOwner = true;
    bool m_toChildren = true;
    bool m_untaggedChildrenOnly = true;
    bool m_toActivator = false;
    bool m_broadcast = false;

private:
    Event* m_event = nullptr;
    Actor* m_owner = nullptr;
    LinkComponent* m_linkComponent = nullptr;
    bool m_sent = false;
};
} // namespace ZOR
