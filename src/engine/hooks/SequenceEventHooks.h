#pragma once

#include "core/hooks/HookTable.h"
#include "core/types.h"

// What the sequence events reach of the gameplay layer: the dialogue side of
// an actor (text events), the game manager's tutorial banner (banner events),
// the moving-children and viewport components (trajectory events) and the
// behaviour-tree node templates (behaviour-tree events).

namespace ZOR
{
class Actor;
class ActorComponent;
struct LocalisationId;
class ObjectFactory;
class ObjectRef;
class String8;
class StringID;
class Transform3d;
class Vec2d;
class View;

struct SequenceEventHooks
{
    static constexpr const char* kName = "SequenceEventHooks";

    // Replaces the balloon offset of the actor's dialogue component, when it
    // has one.
    void (*setBalloonOffset)(Actor* actor, const Vec2d& offset) = nullptr;
    // The typing sound of element styleIndex of the actor's dialogue sound
    // descriptor: its sound id and interval in seconds; false when the actor
    // has no descriptor or no such element.
    bool (*getTypingSound)(Actor* actor, u32 styleIndex, StringID& soundId, f32& intervalSeconds) = nullptr;
    // Makes the actor say text: the typing pace (seconds per character,
    // seconds the whole text stays), then the line itself.
    void (*say)(Actor* actor, Actor* sender, f32 charDelay, f32 holdTime, const String8& text, u32 styleIndex,
                f32 textSize) = nullptr;

    // The game manager's tutorial banner.
    void (*showBanner)(LocalisationId lineId, i32 padType) = nullptr;
    void (*hideBanner)() = nullptr;

    // A trajectory's parent's moving-children component (or null), which then
    // places the bound actor in the parent's space.
    ActorComponent* (*findMoveChildren)(Actor* parent) = nullptr;
    bool (*isMoveChildrenActive)(const ActorComponent* moveChildren) = nullptr;
    // Registers the child under the parent's bone (or the parent itself).
    void (*addMovingChild)(ActorComponent* moveChildren, const ObjectRef& child, const StringID& anchor) = nullptr;
    void (*removeMovingChild)(ActorComponent* moveChildren, const ObjectRef& child) = nullptr;
    // Flip operation: 0 not flipped, 1 flipped, 2 leave the flip.
    void (*setChildTransform)(ActorComponent* moveChildren, const ObjectRef& child, const Transform3d& local,
                              i32 flipOperation) = nullptr;
    // The view of an actor's viewport component, through which its trajectory
    // prefetches.
    View* (*viewportView)(Actor* actor) = nullptr;

    // The behaviour-tree node templates' factory (the gameplay layer owns the
    // node classes); without it a behaviour-tree event reads no node.
    ObjectFactory* (*btNodeTemplateFactory)() = nullptr;

    template <class Visit>
    void forEachEntry(Visit&& visit) const
    {
        visit("setBalloonOffset", setBalloonOffset != nullptr);
        visit("getTypingSound", getTypingSound != nullptr);
        visit("say", say != nullptr);
        visit("showBanner", showBanner != nullptr);
        visit("hideBanner", hideBanner != nullptr);
        visit("findMoveChildren", findMoveChildren != nullptr);
        visit("isMoveChildrenActive", isMoveChildrenActive != nullptr);
        visit("addMovingChild", addMovingChild != nullptr);
        visit("removeMovingChild", removeMovingChild != nullptr);
        visit("setChildTransform", setChildTransform != nullptr);
        visit("viewportView", viewportView != nullptr);
        visit("btNodeTemplateFactory", btNodeTemplateFactory != nullptr);
    }
};

inline void setSequenceEventHooks(const SequenceEventHooks& hooks)
{
    hooks::HookStorage<SequenceEventHooks>::set(hooks);
}
inline const SequenceEventHooks& sequenceEventHooks()
{
    return hooks::HookStorage<SequenceEventHooks>::get();
}
} // namespace ZOR
