#pragma once

// The global event forwarder: the default event handling of actor components
// hands it the events whose class is networked. The application framework
// creates a DefaultEventForwarder at start-up and deletes it at shutdown.

namespace ZOR
{
class ActorComponent;
class Event;

class IEventForwarder
{
public:
    virtual void ForwardEvent(ActorComponent* component, Event* event) = 0;
    virtual ~IEventForwarder() = default;
};

// Hands the event to the component's handling on the master.
class DefaultEventForwarder : public IEventForwarder
{
public:
    void ForwardEvent(ActorComponent* component, Event* event) override;
};

// Null until start-up creates it; null again after shutdown.
extern IEventForwarder* g_EventForwarder;
} // namespace ZOR
