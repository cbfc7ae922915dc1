#pragma once

#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"
#include "engine/blendTree/BlendTreeNode.h"
#include "engine/blendTree/BlendTreeNodeSequence.h"

// A node of a 3D tree that plays its children one after the other, each to
// its end, then the list again loopCount more times (-1: without end; a
// count drawn between minLoopCount and maxLoopCount inclusive on each
// activation when randomLoopCount is set). A child that loops never ends,
// so the sequence stays on it. Once over, it keeps updating its last child
// (BlendTreeNodeSequence.h).

namespace ZOR
{
class Animation3DTreeNodeSequence_Template : public BlendTreeNodeBlend_Template<Animation3DTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTreeNodeSequence_Template,
                                  BlendTreeNodeBlend_Template<Animation3DTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<Animation3DTreeResult>* createNode() const override;

    i32 m_loopCount = 0;
    bool m_randomLoopCount = false;
    u32 m_maxLoopCount = 0;
    u32 m_minLoopCount = 0;
};

using Animation3DTreeNodeSequenceBase =
    BlendTreeNodeSequence<Animation3DTreeResult, Animation3DTreeNodeSequence_Template>;

class Animation3DTreeNodeSequence : public Animation3DTreeNodeSequenceBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Animation3DTreeNodeSequence, Animation3DTreeNodeSequenceBase)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
