#pragma once

// The small world of the bezier branch sub-component tests: trees built in
// code on actors of the usable-item world (or of the combat world, whose
// spawn pools hand out head actors), their roots shaped by the test, with
// the tree template's component templates and per-branch settings given
// before loading.

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "core/math/Vec2d.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"

#include <functional>
#include <memory>
#include <vector>

namespace ZOR::BezierBranchWorldTest
{
// A node at (x, y) in the frame of the node before, with that handle.
inline QD2_BezierNode bezierNode(f32 x, f32 y, Vec2d tangent = Vec2d::Zero(), f32 scale = 1.0f)
{
    QD2_BezierNode n;
    n.m_pos = Vec3d(x, y, 0.0f);
    n.m_tangent = tangent;
    n.m_scale = scale;
    return n;
}

// A straight branch of that length along its x axis, at uniform speed (its
// handles a third of its length).
inline void straightBranch(QD2_BezierBranch& branch, f32 length)
{
    const Vec2d handle(length / 3.0f, 0.0f);
    branch.getNodes().push_back(bezierNode(0.0f, 0.0f, handle));
    branch.getNodes().push_back(bezierNode(length, 0.0f, handle));
}

// A sub-branch of the branch at that distance, straight along the parent.
inline QD2_BezierBranch& addStraightSubBranch(QD2_BezierBranch& parent, f32 distance, f32 length)
{
    auto* sub = new QD2_BezierSubBranch();
    sub->m_distance = distance;
    straightBranch(*sub->m_branch, length);
    parent.getSubBranches().push_back(sub);
    return *sub->m_branch;
}

// A level event of that id sent to the actor.
inline void sendGeneric(Actor* actor, const StringID& id)
{
    EventGeneric event;
    event.setId(id);
    actor->onEvent(&event);
}

// Trees on actors of the world W (the usable-item world or one built on it).
template <typename W>
class BezierBranchWorld : public W
{
protected:
    void TearDown() override
    {
        for (QD2_BezierTreeComponent* tree : m_trees)
            tree->onActorClearComponents();
        m_trees.clear();
        W::TearDown();
    }

    // A tree on the actor with the tree template, its root shaped by the
    // test (nodes, sub-branches, cooked per-branch components), loaded.
    QD2_BezierTreeComponent* makeTree(Actor* actor, const std::function<void(QD2_BezierBranch&)>& shape)
    {
        auto* tree = this->template add<QD2_BezierTreeComponent>(actor, &m_treeTemplate);
        shape(tree->getRoot());
        tree->onActorLoaded(Pickable::HotReloadType());
        m_trees.push_back(tree);
        return tree;
    }

    QD2_BezierTreeComponent_Template m_treeTemplate;
    std::vector<QD2_BezierTreeComponent*> m_trees;
};
} // namespace ZOR::BezierBranchWorldTest
