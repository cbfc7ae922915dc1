#include "engine/actors/ActorComponent.h"

#include "engine/actors/Actor.h"
#include "engine/actors/EventForwarder.h"
#include "engine/events/Event.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_componentFactory = nullptr;
ObjectFactory* s_componentTemplateFactory = nullptr;
} // namespace

void ActorComponent::onEvent(Event* event)
{
    if (event != nullptr && event->isNetworkedEventClass() && g_EventForwarder != nullptr)
        g_EventForwarder->ForwardEvent(this, event);
}

World* ActorComponent::getWorld() const
{
    return m_actor != nullptr ? m_actor->getWorld() : nullptr;
}

ObjectFactory* getComponentFactory()
{
    return s_componentFactory;
}

ObjectFactory* getComponentTemplateFactory()
{
    return s_componentTemplateFactory;
}

void setComponentFactories(ObjectFactory* components, ObjectFactory* componentTemplates)
{
    s_componentFactory = components;
    s_componentTemplateFactory = componentTemplates;
}
} // namespace ZOR
