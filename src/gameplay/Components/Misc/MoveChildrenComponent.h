#pragma once

#include "core/container/vector.h"
#include "core/math/Transform3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Carries other objects along with its owner each frame: every registered
// child is placed at a fixed local transform relative to an anchor of the
// owner (the owner itself, or one of its bones) and takes the owner's flip as
// its entry says. Children are registered at run time by other code (the
// cinematic trajectories, for instance) and are never saved.

namespace ZOR
{
class Pickable;

struct ChildInfo
{
    enum FlipOperation : i32
    {
        CopyParent = 0,
        InvertParent = 1,
        Keep = 2,
    };

    ObjectRef child;
    // The owner's bone to follow; the invalid id: the owner itself.
    StringID anchor;
    FlipOperation flipOperation = Keep;
    Transform3d localTransform;
};

class MoveChildrenComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MoveChildrenComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // Below this length an axis of a child's transform counts as none.
    static constexpr f32 MinAxisLength = 1e-5f;

    bool needsUpdate() const override { return isActive(); }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    // Active, with an animation component: its bones are computed during
    // the actor's own update, so they are current when the children move.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void validate(bool& ok) override { ok = true; }

    // The instance's flag or the template's.
    bool isActive() const;
    void setEnabledOnInstance(bool enabled) { m_enabledOnInstance = enabled; }

    // A child already registered only takes the new anchor; a live object
    // is appended (Keep, identity) and updated after the owner.
    void addChild(const ObjectRef& child, const StringID& anchor);
    // Drops the child's entry; a live object is no longer updated after the
    // owner (also when it had no entry).
    void removeChild(const ObjectRef& child);
    // Nothing for a child that is not registered.
    void setChildTransform(const ObjectRef& child, const Transform3d& localTransform,
                           ChildInfo::FlipOperation flipOperation);

    const vector<ChildInfo, MemoryId::mId_Vector>& getChildren() const { return m_children; }

    // The child's scale in a world transform: the lengths of its axes for
    // perpendicular ones, (0, 0) when an axis is shorter than MinAxisLength.
    static Vec2d scaleOf(const Transform3d& world);

private:
    ChildInfo* find(const ObjectRef& child);

    bool m_enabledOnInstance = false;
    vector<ChildInfo, MemoryId::mId_Vector> m_children;
};

class MoveChildrenComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MoveChildrenComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(MoveChildrenComponent)

public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = true;
};
} // namespace ZOR
