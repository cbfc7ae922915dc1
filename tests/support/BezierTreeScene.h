#pragma once

// The bezier tree of the benchmark and of the tests that check it: 50
// branches (a root of 6 nodes, 7 sub-branches along it, 6 sub-branches along
// each of those), 6 nodes a branch, still, with every node swaying on a
// tween of the tree template, or weighted: every branch with a collision
// polyline and a weight, and an actor standing on each branch's tip.

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchWeightComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

namespace ZOR::BezierTreeScene
{
constexpr u32 NodesPerBranch = 6;
constexpr u32 FirstLevel = 7;
constexpr u32 SecondLevel = 6;
constexpr u32 Branches = 1 + FirstLevel + FirstLevel * SecondLevel;
constexpr f32 NodeSpacing = 1.5f;

// A tween set "sway" of the tree template: a sine along x, one second long.
inline void addSwayTween(QD2_BezierTree_Template& tree)
{
    auto* sine = new TweenSine_Template();
    sine->m_offset = Vec3d(0.3f, 0.0f, 0.0f);
    sine->m_amplitude = 0.2f;
    TweenInstructionSet_Template set;
    set.m_name = StringID("sway");
    set.m_instructions.push_back(sine);
    tree.m_tweenTemplate.m_sets.push_back(set);
}

// Six nodes along x, slightly zigzagging, thinning towards the tip; each
// node on the "sway" tween when tweened.
inline void shapeBranch(QD2_BezierBranch& branch, bool tweened, u32 seed)
{
    for (u32 n = 0; n < NodesPerBranch; ++n)
    {
        QD2_BezierNode node;
        node.m_pos = n == 0 ? Vec3d::Zero() : Vec3d(NodeSpacing, 0.1f * static_cast<f32>((n + seed) % 3), 0.0f);
        node.m_tangent = Vec2d(0.5f, 0.0f);
        node.m_scale = 1.0f - 0.1f * static_cast<f32>(n);
        if (tweened)
        {
            node.m_tween = new QD2_BezierTween();
            node.m_tween->m_setName = StringID("sway");
            node.m_tween->m_syncOffset = 0.1f * static_cast<f32>((n + seed) % 10);
        }
        branch.getNodes().push_back(node);
    }
}

inline QD2_BezierBranch& addSubBranch(QD2_BezierBranch& parent, f32 distance, bool tweened, u32 seed)
{
    auto* sub = new QD2_BezierSubBranch();
    sub->m_distance = distance;
    shapeBranch(*sub->m_branch, tweened, seed);
    parent.getSubBranches().push_back(sub);
    return *sub->m_branch;
}

// The whole tree under the (empty) root.
inline void shapeTree(QD2_BezierBranch& root, bool tweened)
{
    shapeBranch(root, tweened, 0);
    for (u32 i = 0; i < FirstLevel; ++i)
    {
        QD2_BezierBranch& child = addSubBranch(root, 1.0f + static_cast<f32>(i), tweened, i + 1);
        for (u32 j = 0; j < SecondLevel; ++j)
            addSubBranch(child, 1.0f + static_cast<f32>(j), tweened, (i + 1) * 10 + j);
    }
}

// Every branch of the tree gets a collision polyline along its curve (one
// segment per node spacing) and a weight.
inline void addWeightTemplates(QD2_BezierTree_Template& tree)
{
    auto* polyline = new QD2_BezierBranchPolylineComponent_Template();
    // A little under the spacing: five segments whatever the last digit of
    // the measured length.
    polyline->m_segmentLength = NodeSpacing * 0.99f;
    polyline->m_updateInJob = false;
    polyline->onTemplateLoaded(false);
    tree.m_componentTemplates.push_back(polyline);
    tree.m_componentTemplates.push_back(new QD2_BezierBranchWeightComponent_Template());
}

template <typename F>
void forEachBranch(QD2_BezierBranch& branch, F&& f)
{
    f(branch);
    for (QD2_BezierSubBranch* sub : branch.getSubBranches())
        forEachBranch(*sub->m_branch, f);
}

// Sticks the actor's stick component on the last segment of the branch's
// polyline (the one ending at the tip); false without a polyline.
inline bool standOnTip(QD2_BezierBranch& branch, StickToPolylinePhysComponent& stick)
{
    auto* polyline = branch.getComponent<QD2_BezierBranchPolylineComponent>();
    if (polyline == nullptr || !polyline->hasPolyline() || polyline->getSegmentCount() == 0)
        return false;
    stick.forceStickOnEdge(&polyline->getPolyline().getPolyline(), polyline->getSegmentCount() - 1);
    return stick.isSticked();
}

// The number of loaded branches of the tree.
inline u32 countLoaded(const QD2_BezierBranch& branch)
{
    u32 count = branch.isLoaded() ? 1u : 0u;
    for (const QD2_BezierSubBranch* sub : branch.getSubBranches())
        count += countLoaded(*sub->m_branch);
    return count;
}
} // namespace ZOR::BezierTreeScene
