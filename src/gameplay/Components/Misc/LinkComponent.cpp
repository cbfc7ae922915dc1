#include "gameplay/Components/Misc/LinkComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponentHooks.h"
#include "engine/events/Event.h"
#include "engine/scene/SceneObjectPathUtils.h"

namespace ZOR
{
void LinkComponent::ChildLink::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("Path", m_path);
}

void LinkComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    if (serializer->meetsConditionFlags(flags, 0xC3))
        serializer->Serialize("Children", m_children, flags);
}

void LinkComponent_Template::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("forwardEventsToChildren", m_forwardEventsToChildren);
}

void LinkComponent::addChild(const ObjectPath& path)
{
    ChildLink link;
    link.m_path = path;
    m_children.push_back(link);
}

void LinkComponent::sendEventToChildren(Event* event, bool deferred)
{
    (void)deferred;
    if (event == nullptr || m_actor == nullptr)
        return;
    // A child's handling may change this list (a child unlinking itself):
    // indices, re-checked against the current size.
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        Pickable* child = SceneObjectPathUtils::getObjectFromRelativePath(m_actor, m_children[i].m_path);
        if (child == nullptr || (event->getSender().isValid() && child->getRef() == event->getSender()))
            continue;
        child->onEvent(event);
    }
}

namespace
{
bool templateForwardsEvents(const ActorComponent_Template* linkTemplate)
{
    return linkTemplate != nullptr && linkTemplate->IsClassCRC(LinkComponent_Template::GetClassCRCStatic()) &&
           static_cast<const LinkComponent_Template*>(linkTemplate)->getForwardEventsToChildren();
}

void sendToChildren(ActorComponent* link, Event* event, bool deferred)
{
    if (link != nullptr && link->IsClassCRC(LinkComponent::GetClassCRCStatic()))
        static_cast<LinkComponent*>(link)->sendEventToChildren(event, deferred);
}

u32 childCount(const ActorComponent* link)
{
    if (link == nullptr || !link->IsClassCRC(LinkComponent::GetClassCRCStatic()))
        return 0;
    return static_cast<const LinkComponent*>(link)->getChildren().size();
}

const ObjectPath* childPath(const ActorComponent* link, u32 index)
{
    if (link == nullptr || !link->IsClassCRC(LinkComponent::GetClassCRCStatic()))
        return nullptr;
    const LinkComponent::ChildList& children = static_cast<const LinkComponent*>(link)->getChildren();
    return index < children.size() ? &children[index].m_path : nullptr;
}
} // namespace

void installLinkComponentHooks()
{
    LinkComponentHooks hooks;
    hooks.templateForwardsEvents = &templateForwardsEvents;
    hooks.sendEventToChildren = &sendToChildren;
    hooks.getChildCount = &childCount;
    hooks.getChildPath = &childPath;
    setLinkComponentHooks(&hooks);
}
} // namespace ZOR
