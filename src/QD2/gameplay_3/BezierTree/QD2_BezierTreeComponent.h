#pragma once

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "engine/actors/ActorComponent.h"

// Puts a bezier tree on its actor: owns the root branch (which owns every
// further branch through its sub-branches), builds the tree when the actor is
// loaded and drives it from the actor's update, placing the root with the
// actor's position, angle and flip. The tree's shared settings are in the
// template; the shape of a particular tree (node chains, sub-branches,
// per-branch component data) is cooked with the component. Drawing is the
// tree renderer's (another component of the actor, reading the root).

namespace ZOR
{
class QD2_BezierTreeComponent_Template;

class QD2_BezierTreeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierTreeComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    QD2_BezierTreeComponent() = default;
    ~QD2_BezierTreeComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void Update(f32 dt) override;
    void onSceneActive() override;
    void onSceneInactive() override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onActorClearComponents() override;
    void onResourceLoaded() override;
    void onResourceReady() override;

    // The actor's placement for the tree: rotation by its angle, its
    // position and depth, the x axis negated when it is flipped.
    static Transform3d getActorTransform(const Actor& actor);

    QD2_BezierBranch& getRoot() { return m_root; }
    const QD2_BezierBranch& getRoot() const { return m_root; }
    const QD2_BezierTreeComponent_Template* getTreeTemplate() const;

private:
    QD2_BezierBranch m_root;
};

class QD2_BezierTreeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BezierTreeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_BezierTreeComponent)

public:
    QD2_BezierTreeComponent_Template() = default;
    ~QD2_BezierTreeComponent_Template() override = default;

    // Every branch component template's loading (combined with a logical
    // and; see wasLoaded), then the tween sets'.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    bool wasLoaded() const { return m_loaded; }

    QD2_BezierTree_Template m_tree;

private:
    bool m_loaded = false;
};
} // namespace ZOR
