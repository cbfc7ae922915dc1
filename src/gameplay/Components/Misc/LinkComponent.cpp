#include "gameplay/Components/Misc/LinkComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/Event.h"
#include "engine/hooks/LinkComponentHooks.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "gameplay/Managers/LinkManager.h"

#include <cstdlib>
#include <strings.h>

namespace ZOR
{
void LinkComponent::TagValue::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("Tag", m_tag);
    serializer->Serialize("Value", m_value);
}

void LinkComponent::ChildEntry::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("Path", m_path);
    serializer->Serialize("Tags", m_tags, flags);
}

const LinkComponent::TagValue* LinkComponent::ChildEntry::findTag(const StringID& tag) const
{
    for (const TagValue& value : m_tags)
        if (value.m_tag == tag)
            return &value;
    return nullptr;
}

namespace
{
// Decimal digits accumulated in 64 bits up to the first non-digit or until
// the next digit would overflow.
u64 readDigits(const char* text)
{
    u64 value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
    {
        const u64 digit = static_cast<u64>(*text - '0');
        if (value > (~0ull - digit) / 10)
            break;
        value = value * 10 + digit;
    }
    return value;
}

// convert(text) on the first tag of that name; false without one.
template <typename F>
bool convertTag(const LinkComponent::ChildEntry& entry, const StringID& tag, F&& convert)
{
    const LinkComponent::TagValue* found = entry.findTag(tag);
    return found != nullptr && convert(found->m_value);
}
} // namespace

template <>
bool LinkComponent::ChildEntry::getTagValue<f32>(const StringID& tag, f32& value) const
{
    return convertTag(*this, tag,
                      [&](const String8& text)
                      {
                          value = static_cast<f32>(std::atof(text.cStr()));
                          return true;
                      });
}

template <>
bool LinkComponent::ChildEntry::getTagValue<i32>(const StringID& tag, i32& value) const
{
    return convertTag(*this, tag,
                      [&](const String8& text)
                      {
                          const char* digits = text.cStr();
                          const bool negative = *digits == '-';
                          u64 magnitude = readDigits(negative ? digits + 1 : digits);
                          if (negative)
                              magnitude = 0 - magnitude;
                          value = static_cast<i32>(static_cast<u32>(magnitude));
                          return true;
                      });
}

template <>
bool LinkComponent::ChildEntry::getTagValue<u32>(const StringID& tag, u32& value) const
{
    return convertTag(*this, tag,
                      [&](const String8& text)
                      {
                          value = static_cast<u32>(readDigits(text.cStr()));
                          return true;
                      });
}

template <>
bool LinkComponent::ChildEntry::getTagValue<bool>(const StringID& tag, bool& value) const
{
    return convertTag(*this, tag,
                      [&](const String8& text)
                      {
                          const bool isTrue = strcasecmp(text.cStr(), "true") == 0;
                          if (!isTrue && strcasecmp(text.cStr(), "false") != 0)
                              return false;
                          value = isTrue;
                          return true;
                      });
}

template <>
bool LinkComponent::ChildEntry::getTagValue<StringID>(const StringID& tag, StringID& value) const
{
    return convertTag(*this, tag,
                      [&](const String8& text)
                      {
                          value = text.isEmpty() ? StringID() : StringID(text);
                          return true;
                      });
}

void LinkComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    // Passes that leave the placed actor's bindings out (0x800, 0x1000) leave
    // its links out as well.
    if (serializer->meetsConditionFlags(flags, 0xC3) && (flags & (0x800u | 0x1000u)) == 0)
        serializer->Serialize("Children", m_children, flags);
}

void LinkComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("forwardEventsToChildren", m_forwardEventsToChildren);
}

LinkComponent::ChildEntry& LinkComponent::addChild(const ObjectPath& path)
{
    ChildEntry entry;
    entry.m_path = path;
    m_children.push_back(entry);
    return m_children.back();
}

LinkComponent::ChildEntry& LinkComponent::addRuntimeChild(const ObjectPath& path)
{
    ChildEntry& entry = addChild(path);
    entry.m_isRuntime = true;
    return entry;
}

LinkComponent::ChildEntry& LinkComponent::addRuntimeChild(const Pickable* object)
{
    ObjectPath path;
    if (object != nullptr &&
        (m_actor == nullptr || !SceneObjectPathUtils::getRelativePathFromObject(m_actor, object, path)))
        SceneObjectPathUtils::getAbsolutePathFromObject(object, path);
    return addRuntimeChild(path);
}

void LinkComponent::onSceneActive()
{
    ActorComponent::onSceneActive();
    registerLinks();
}

void LinkComponent::onSceneInactive()
{
    ActorComponent::onSceneInactive();
    unregisterLinks();
}

void LinkComponent::registerLinks()
{
    LinkManager* manager = LinkManager::s_instance;
    if (manager == nullptr || m_actor == nullptr)
        return;
    const ObjectRef owner = m_actor->getRef();
    manager->removeChildLinks(owner);
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (const Pickable* child = getChildObject(m_children[i].m_path))
            manager->addLink(owner, child->getRef());
    }
}

void LinkComponent::unregisterLinks()
{
    if (LinkManager::s_instance != nullptr && m_actor != nullptr)
        LinkManager::s_instance->removeChildLinks(m_actor->getRef());
}

bool LinkComponent::sameLinkPath(const ObjectPath& a, const ObjectPath& b)
{
    if (a.getId() != b.getId() || a.getLevelCount() != b.getLevelCount())
        return false;
    for (u32 i = 0; i < a.getLevelCount(); ++i)
    {
        const ObjectPath::Level& own = a.getLevel(i);
        const ObjectPath::Level& theirs = b.getLevel(i);
        if (own.m_parent != theirs.m_parent || own.m_name != theirs.m_name)
            return false;
    }
    return true;
}

Pickable* LinkComponent::getChildObject(const ObjectPath& path) const
{
    if (path.isAbsolute())
        return SceneObjectPathUtils::getObjectFromAbsolutePath(path);
    return m_actor != nullptr ? SceneObjectPathUtils::getObjectFromRelativePath(m_actor, path) : nullptr;
}

void LinkComponent::sendEventToChildren(Event* event, const StringID& tag)
{
    if (event == nullptr)
        return;
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (!m_children[i].hasTag(tag))
            continue;
        if (Pickable* child = getChildObject(m_children[i].m_path))
            child->onEvent(event);
    }
}

void LinkComponent::sendEventToChildren(Event* event, bool untaggedOnly)
{
    if (event == nullptr || m_actor == nullptr)
        return;
    // A child's handling may change this list (a child unlinking itself):
    // indices, re-checked against the current size.
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (untaggedOnly && !m_children[i].m_tags.empty())
            continue;
        // Absolute links (objects of another world) resolve from the root
        // scenes, as for every other use of the links.
        Pickable* child = getChildObject(m_children[i].m_path);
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

void sendToChildren(ActorComponent* link, Event* event, bool untaggedOnly)
{
    if (link != nullptr && link->IsClassCRC(LinkComponent::GetClassCRCStatic()))
        static_cast<LinkComponent*>(link)->sendEventToChildren(event, untaggedOnly);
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

LinkComponentHooks makeLinkComponentHooks()
{
    LinkComponentHooks hooks;
    hooks.templateForwardsEvents = &templateForwardsEvents;
    hooks.sendEventToChildren = &sendToChildren;
    hooks.getChildCount = &childCount;
    hooks.getChildPath = &childPath;
    return hooks;
}
} // namespace ZOR
