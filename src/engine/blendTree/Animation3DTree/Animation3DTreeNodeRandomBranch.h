#pragma once

#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"
#include "engine/blendTree/BlendTreeNodeChooseBranch.h"
#include "engine/blendTree/BlendTreeNodeRandomBranch.h"

// A choose-branch node of a 3D tree that plays a randomly drawn child
// instead of choosing by criteria. Activation draws a child and makes it
// active at once, then runs the choose-branch activation (which marks no
// leaf active, then takes the template's initial leaf when there is one).
// While a leaf is marked active, each time the result reports finished a new
// child is drawn (repickOnFinish). Without children it plays nothing
// (BlendTreeNodeRandomBranch.h).

namespace ZOR
{
class Animation3DTreeNodeRandomBranch_Template : public BlendTreeNodeChooseBranch_Template<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTreeNodeRandomBranch_Template,
                                  BlendTreeNodeChooseBranch_Template<Animation3DTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<Animation3DTreeResult>* createNode() const override;

    bool m_repickOnFinish = true;
};

using Animation3DTreeNodeRandomBranchBase =
    BlendTreeNodeRandomBranch<Animation3DTreeResult, Animation3DTreeNodeRandomBranch_Template,
                              BlendTreeRandomDraw::BeforeChoice>;

class Animation3DTreeNodeRandomBranch : public Animation3DTreeNodeRandomBranchBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTreeNodeRandomBranch, Animation3DTreeNodeRandomBranchBase)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
