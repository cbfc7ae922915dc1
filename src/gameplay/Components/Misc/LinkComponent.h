#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// LinkComponent: the list of actors an actor is linked to (its children),
// named by paths relative to the actor, each link carrying optional named
// tags with text values (converted on request: a "delay" tag, for example,
// holds a per-child delay in seconds). Events can be passed on to them, and
// an actor whose link template forwards events passes every event it gets on
// to its children (the engine reaches this component through the table
// makeLinkComponentHooks fills). While its scene is active the links are
// declared to the link manager, so that a child can find its parents.

namespace ZOR
{
class Event;
struct LinkComponentHooks;

class LinkComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LinkComponent, ActorComponent, 0x44376F1Bu)
    ZOR_DECLARE_SERIALIZE()

public:
    // One tag of a link: a name and its value as text.
    struct TagValue
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(TagValue)
    public:
        StringID m_tag;
        String8 m_value;
    };

    // One linked child: its path and its tags, in data order (lookups use
    // the first tag of a name).
    struct ChildEntry
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ChildEntry)
    public:
        void addTag(const TagValue& tag) { m_tags.push_back(tag); }
        bool hasTag(const StringID& tag) const { return findTag(tag) != nullptr; }
        // The first tag of that name converted to T (f32, i32, u32, bool or
        // StringID); false, with value untouched, when the entry has no such
        // tag, or for bool when the text is neither "true" nor "false".
        template <typename T>
        bool getTagValue(const StringID& tag, T& value) const;
        const TagValue* findTag(const StringID& tag) const;

        ObjectPath m_path;
        vector<TagValue, MemoryId::mId_Vector> m_tags;
        // Added at run time (never serialized).
        bool m_isRuntime = false;
    };
    using ChildList = vector<ChildEntry, MemoryId::mId_Vector>;

    // The "delay" tag: seconds before a delayed send reaches the child.
    static constexpr u32 DelayTagId = 0x099FC5CFu;

    LinkComponent() = default;
    ~LinkComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onSceneActive() override;
    void onSceneInactive() override;
    void validate(bool& ok) override { ok = true; }

    // Declares owner -> child to the link manager for every link that
    // resolves now, after dropping the owner's former links; links that do
    // not resolve wait for the next activation.
    void registerLinks();
    // Drops every link the owner declared to the link manager.
    void unregisterLinks();

    // Sends the event to each child that resolves (as getChildObject does),
    // in list order, except the child that sent it; with untaggedOnly, only
    // the links that carry no tag.
    void sendEventToChildren(Event* event, bool untaggedOnly);

    // Sends the event to each child carrying the tag, the sender included.
    void sendEventToChildren(Event* event, const StringID& tag);

    // The object of a link path: absolute paths from the root scenes, other
    // paths from the owning actor; null when not found.
    Pickable* getChildObject(const ObjectPath& path) const;
    // The tag of the first entry with that path (see ChildEntry).
    template <typename T>
    bool getTagValue(const ObjectPath& path, const StringID& tag, T& value) const;
    // Two link paths name the same link when their levels and object names
    // are the same; the absolute flag and the cached references do not count.
    static bool sameLinkPath(const ObjectPath& a, const ObjectPath& b);

    const ChildList& getChildren() const { return m_children; }
    ChildEntry& addChild(const ObjectPath& path);
    // A link added at run time (not part of any save), without tags; the
    // link manager learns of it at the next activation.
    ChildEntry& addRuntimeChild(const ObjectPath& path);
    // The same for an object: its path relative to the owner when both are
    // in one world, else its absolute path.
    ChildEntry& addRuntimeChild(const Pickable* object);
    void clearChildren() { m_children.clear(); }

private:
    ChildList m_children;
};

class LinkComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LinkComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LinkComponent)

public:
    LinkComponent_Template() = default;
    ~LinkComponent_Template() override = default;

    // Every event the actor gets goes on to its linked children.
    bool getForwardEventsToChildren() const { return m_forwardEventsToChildren; }
    void setForwardEventsToChildren(bool forward) { m_forwardEventsToChildren = forward; }

private:
    bool m_forwardEventsToChildren = false;
};

template <>
bool LinkComponent::ChildEntry::getTagValue<f32>(const StringID& tag, f32& value) const;
template <>
bool LinkComponent::ChildEntry::getTagValue<i32>(const StringID& tag, i32& value) const;
template <>
bool LinkComponent::ChildEntry::getTagValue<u32>(const StringID& tag, u32& value) const;
template <>
bool LinkComponent::ChildEntry::getTagValue<bool>(const StringID& tag, bool& value) const;
template <>
bool LinkComponent::ChildEntry::getTagValue<StringID>(const StringID& tag, StringID& value) const;

template <typename T>
bool LinkComponent::getTagValue(const ObjectPath& path, const StringID& tag, T& value) const
{
    for (const ChildEntry& entry : m_children)
        if (sameLinkPath(entry.m_path, path))
            return entry.getTagValue(tag, value);
    return false;
}

// The engine's operations on this component (installed by
// gameplay::installEngineHooks).
LinkComponentHooks makeLinkComponentHooks();
} // namespace ZOR
