#pragma once

// Interface of every event receiver. A listener is identified by the address
// of its IEventListener part.

namespace ZOR
{
class Event;

class IEventListener
{
public:
    virtual ~IEventListener() = default;
    virtual void onEvent(Event* event) = 0;
};
} // namespace ZOR
