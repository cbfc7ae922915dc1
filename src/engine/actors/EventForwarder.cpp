#include "engine/actors/EventForwarder.h"

namespace ZOR
{
IEventForwarder* g_EventForwarder = nullptr;

void DefaultEventForwarder::ForwardEvent(ActorComponent*, Event*)
{
    // No engine event class is networked and actor components come with the
    // actor model, so no event reaches the master's handling through here yet.
}
} // namespace ZOR
