#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectPath.h"
#include "core/serializer/SerializerMacros.h"
#include "engine/actors/ActorComponent.h"

// LinkComponent: the list of actors an actor is linked to (its children),
// named by paths relative to the actor. Events can be passed on to them, and
// an actor whose link template forwards events passes every event it gets on
// to its children (the engine reaches this component through the hooks
// installLinkComponentHooks sets).

namespace ZOR
{
class Event;

class LinkComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(LinkComponent, ActorComponent, 0x44376F1Bu)
    ZOR_DECLARE_SERIALIZE()

public:
    // One linked child.
    struct ChildLink
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ChildLink)
    public:
        ObjectPath m_path;
    };
    using ChildList = vector<ChildLink, MemoryId::mId_Vector>;

    LinkComponent() = default;
    ~LinkComponent() override = default;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Sends the event to each child whose path resolves from the owning
    // actor, in list order, except the child that sent it.
    void sendEventToChildren(Event* event, bool deferred);

    const ChildList& getChildren() const { return m_children; }
    void addChild(const ObjectPath& path);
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

// Installs the engine's hooks onto this component (start-up, tests).
void installLinkComponentHooks();
} // namespace ZOR
