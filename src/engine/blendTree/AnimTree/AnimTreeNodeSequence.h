#pragma once

#include "engine/blendTree/AnimTree/AnimTreeResult.h"
#include "engine/blendTree/BlendTreeNode.h"

// Plays its children in order, without fading, each until it reports
// finished, and repeats the list loopCount more times (-1: without end), or
// a count drawn between minLoopCount and maxLoopCount on each activation.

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

class AnimTreeNodeSequence : public BlendTreeNodeBlend<AnimTreeResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimTreeNodeSequence, BlendTreeNodeBlend<AnimTreeResult>)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoChild = 0xFFFFFFFFu;

    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override;
    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override;
    void onBecomeActive(const InputList& inputs) override;
    void onTransitionPlay() override;

    // A count drawn uniformly between the two bounds, inclusive (taken in
    // either order).
    static i32 drawLoopCount(u32 minLoopCount, u32 maxLoopCount);

    u32 m_currentChild = NoChild;
    i32 m_loopTarget = 0;
    i32 m_loopsDone = 0;

private:
    const AnimTreeNodeSequence_Template* getSequenceTemplate() const
    {
        return static_cast<const AnimTreeNodeSequence_Template*>(m_nodeTemplate);
    }
    void activateChild(u32 index, const InputList& inputs);
};
} // namespace ZOR
