#pragma once

#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTreeNodeChooseBranch.h"
#include "engine/blendTree/BlendTreeNodeRandomBranch.h"

// Plays a randomly drawn child, and draws again (the same child may come
// back, restarted) whenever it finishes, unless repickOnFinish is cleared.
// Children are never chosen by criteria; the draw on activation wins over
// the initial leaf (BlendTreeNodeRandomBranch.h). Without children it plays
// nothing.

namespace ZOR
{
class AnimTreeNodeRandomBranch_Template : public BlendTreeNodeChooseBranch_Template<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeRandomBranch_Template, BlendTreeNodeChooseBranch_Template<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;

    bool m_repickOnFinish = true;
};

using AnimTreeNodeRandomBranchBase =
    BlendTreeNodeRandomBranch<AnimTreeResult, AnimTreeNodeRandomBranch_Template, BlendTreeRandomDraw::AfterChoice>;

class AnimTreeNodeRandomBranch : public AnimTreeNodeRandomBranchBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeRandomBranch, AnimTreeNodeRandomBranchBase)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
