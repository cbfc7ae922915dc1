#include "engine/actors/EventForwarder.h"

#include "engine/actors/ActorComponent.h"

namespace ZOR
{
IEventForwarder* g_EventForwarder = nullptr;

void DefaultEventForwarder::ForwardEvent(ActorComponent* component, Event* event)
{
    if (component != nullptr)
        component->onEventOnMaster(event, false);
}
} // namespace ZOR
