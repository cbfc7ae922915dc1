#pragma once

#include "engine/blendTree/BlendTreeNode.h"
#include "engine/blendTree/BlendTreeRandom.h"

// The play of a sequence node, 2D and 3D alike: the children in order,
// without fading, each until it reports finished, then the list again
// loopCount more times (-1: without end), or a count drawn between
// minLoopCount and maxLoopCount (inclusive, taken in either order) on each
// activation when randomLoopCount is set. A child that never finishes holds
// the sequence on it; once over, the sequence keeps updating its last child.
// SequenceTemplate is the node's template class, which holds those four
// settings. It has no class identity of its own: a sequence node answers to
// its own class and to the branch-node chain above, nothing in between.

namespace ZOR
{
template <class T, class SequenceTemplate>
class BlendTreeNodeSequence : public BlendTreeNodeBlend<T>
{
public:
    using typename BlendTreeNode<T>::NodeList;
    static constexpr u32 NoChild = 0xFFFFFFFFu;

    void getPlayingNodes(const InputList& inputs, NodeList& playingNodes) override
    {
        if (BlendTreeNode<T>* child = this->getChild(m_currentChild))
            child->getPlayingNodes(inputs, playingNodes);
        playingNodes.push_back(this);
    }

    void updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result) override
    {
        this->appendSelf(result);
        BlendTreeNode<T>* child = this->getChild(m_currentChild);
        if (child == nullptr)
            return;
        child->updateResult(dt, inputs, result);
        T* out = static_cast<T*>(result);
        if (!out->m_isFinished)
            return;
        if (m_currentChild + 1 < this->m_children.size())
        {
            activateChild(m_currentChild + 1, inputs);
            out->m_isFinished = false;
            return;
        }
        const i32 done = m_loopsDone;
        // An endless sequence counts its passes for ever: the count stops at
        // the largest one rather than overflowing into a negative count.
        if (m_loopsDone < 0x7FFFFFFF)
            m_loopsDone = done + 1;
        if (m_loopTarget == 0 || (m_loopTarget != -1 && done >= m_loopTarget))
            return;
        activateChild(0, inputs);
        out->m_isFinished = false;
    }

    void onBecomeActive(const InputList& inputs) override
    {
        if (!this->m_children.empty())
            activateChild(0, inputs);
        const auto* sequence = static_cast<const SequenceTemplate*>(this->m_nodeTemplate);
        if (sequence == nullptr)
            m_loopTarget = 0;
        else if (sequence->m_randomLoopCount)
            m_loopTarget = drawSequenceLoopCount(sequence->m_minLoopCount, sequence->m_maxLoopCount);
        else
            m_loopTarget = sequence->m_loopCount;
        m_loopsDone = 0;
    }

    void onTransitionPlay() override
    {
        if (BlendTreeNode<T>* child = this->getChild(m_currentChild))
            child->onTransitionPlay();
    }

    u32 m_currentChild = NoChild;
    i32 m_loopTarget = 0;
    i32 m_loopsDone = 0;

protected:
    BlendTreeNodeSequence() = default;

private:
    void activateChild(u32 index, const InputList& inputs)
    {
        m_currentChild = index;
        if (BlendTreeNode<T>* child = this->getChild(index))
            child->onBecomeActive(inputs);
    }
};
} // namespace ZOR
