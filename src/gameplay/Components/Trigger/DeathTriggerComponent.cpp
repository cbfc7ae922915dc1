#include "gameplay/Components/Trigger/DeathTriggerComponent.h"

#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Trigger/Detector/DeathDetectorComponent.h"

namespace ZOR
{
void DeathTriggerComponent::sendEvent(ActorRef activator, bool enter, bool retrigger)
{
    Event* event = enter ? m_enterEvent : m_exitEvent;
    if (event == nullptr)
        return;
    // Without a link component there are no unwatched children to tell.
    if (m_linkComponent != nullptr)
    {
        const LinkComponent::ChildList& children = m_linkComponent->getChildren();
        for (u32 i = 0; i < children.size(); ++i)
        {
            if (children[i].hasTag(StringID(DeathDetectorComponent::DeathTagId)))
                continue;
            Pickable* object = m_linkComponent->getChildObject(children[i].m_path);
            if (object != nullptr && object->IsClassCRC(ActorRef::ActorClassCRC))
                static_cast<Actor*>(object)->onEvent(event);
        }
    }
    deliver(event, activator, retrigger);
}
} // namespace ZOR
