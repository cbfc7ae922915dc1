#pragma once

#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTreeNodeChooseBranch.h"

// Plays its children one after the other: when the active child reports
// finished, the next one fades in over the blend time. The last child's
// finish is handed on to the parent. Children are never chosen by criteria.

namespace ZOR
{
class AnimTreeNodeBranchTransition_Template : public BlendTreeNodeChooseBranch_Template<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeBranchTransition_Template,
                                  BlendTreeNodeChooseBranch_Template<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;
};

class AnimTreeNodeBranchTransition : public BlendTreeNodeChooseBranch<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeBranchTransition, BlendTreeNodeChooseBranch<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override;
    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override;
    void onBecomeActive(const InputList& inputs) override;
    void updateActiveChild(const InputList&, bool) override {}
};
} // namespace ZOR
