#pragma once

#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTreeNode.h"
#include "engine/blendTree/BlendTreeNodeSequence.h"

// Plays its children in order, without fading, each until it reports
// finished, and repeats the list loopCount more times (-1: without end), or
// a count drawn between minLoopCount and maxLoopCount on each activation
// (BlendTreeNodeSequence.h).

namespace ZOR
{
class AnimTreeNodeSequence_Template : public BlendTreeNodeBlend_Template<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeSequence_Template, BlendTreeNodeBlend_Template<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    BlendTreeNode<AnimTreeResult>* createNode() const override;

    // Extra passes after the first; -1 repeats without end.
    i32 m_loopCount = 0;
    bool m_randomLoopCount = false;
    u32 m_maxLoopCount = 0;
    u32 m_minLoopCount = 0;
};

using AnimTreeNodeSequenceBase = BlendTreeNodeSequence<AnimTreeResult, AnimTreeNodeSequence_Template>;

class AnimTreeNodeSequence : public AnimTreeNodeSequenceBase
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeSequence, AnimTreeNodeSequenceBase)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
