#pragma once

// Interface of every event receiver: components and many managers inherit it
// beside their main base. A listener is identified by the address of its
// IEventListener part.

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
