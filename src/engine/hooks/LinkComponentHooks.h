#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// Operations the engine performs on the link component, whose class lives in
// the gameplay layer: the actor finds it by class id (forwarding events to
// its children), the after-effect component fades its children.

namespace ZOR
{
class ActorComponent;
class ActorComponent_Template;
class Event;
class ObjectPath;

struct LinkComponentHooks
{
    static constexpr const char* kName = "LinkComponentHooks";
    // The link component's class id (the engine finds the component by it).
    static constexpr u32 LinkComponentClassId = 0x44376F1Bu;

    // The template's event-forwarding flag.
    bool (*templateForwardsEvents)(const ActorComponent_Template* linkTemplate) = nullptr;
    // Sends the event to the component's children (sender excluded).
    void (*sendEventToChildren)(ActorComponent* link, Event* event, bool) = nullptr;
    // The component's children: how many, and the path (relative to the
    // owning actor) of one of them; null past the last one.
    u32 (*getChildCount)(const ActorComponent* link) = nullptr;
    const ObjectPath* (*getChildPath)(const ActorComponent* link, u32 index) = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("templateForwardsEvents", templateForwardsEvents != nullptr);
        visit("sendEventToChildren", sendEventToChildren != nullptr);
        visit("getChildCount", getChildCount != nullptr);
        visit("getChildPath", getChildPath != nullptr);
    }
};

inline void setLinkComponentHooks(const LinkComponentHooks& hooks)
{
    hooks::HookStorage<LinkComponentHooks>::set(hooks);
}
inline const LinkComponentHooks& linkComponentHooks()
{
    return hooks::HookStorage<LinkComponentHooks>::get();
}
} // namespace ZOR
