#include "engine/blendTree/AnimTree/AnimTreeNodeSequence.h"

#include "engine/blendTree/BlendTreeRandom.h"

namespace ZOR
{
BlendTreeNode<AnimTreeResult>* AnimTreeNodeSequence_Template::createNode() const
{
    return AnimTreeNodeSequence::CreateNewObjectStatic();
}

void AnimTreeNodeSequence_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend_Template");
    BlendTreeNodeBlend_Template<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend_Template");
    serializer->Serialize("loopCount", m_loopCount);
    serializer->Serialize("randomLoopCount", m_randomLoopCount);
    serializer->Serialize("maxLoopCount", m_maxLoopCount);
    serializer->Serialize("minLoopCount", m_minLoopCount);
}

void AnimTreeNodeSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend");
    BlendTreeNodeBlend<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend");
}

i32 AnimTreeNodeSequence::drawLoopCount(u32 minLoopCount, u32 maxLoopCount)
{
    const u32 low = minLoopCount <= maxLoopCount ? minLoopCount : maxLoopCount;
    const u32 high = minLoopCount <= maxLoopCount ? maxLoopCount : minLoopCount;
    const f64 span = static_cast<f64>(high) - static_cast<f64>(low) + 1.0;
    f64 count = static_cast<f64>(low) + span * static_cast<f64>(blendTreeRandomFraction());
    if (count > static_cast<f64>(high))
        count = static_cast<f64>(high);
    // Beyond the signed range the count would read as "without end" or
    // negative: hold it at the largest finite count.
    if (count > 2147483647.0)
        count = 2147483647.0;
    return static_cast<i32>(count);
}

void AnimTreeNodeSequence::activateChild(u32 index, const InputList& inputs)
{
    m_currentChild = index;
    if (BlendTreeNode<AnimTreeResult>* child = getChild(index))
        child->onBecomeActive(inputs);
}

void AnimTreeNodeSequence::onBecomeActive(const InputList& inputs)
{
    if (!m_children.empty())
        activateChild(0, inputs);
    const AnimTreeNodeSequence_Template* sequence = getSequenceTemplate();
    if (sequence == nullptr)
        m_loopTarget = 0;
    else if (sequence->m_randomLoopCount)
        m_loopTarget = drawLoopCount(sequence->m_minLoopCount, sequence->m_maxLoopCount);
    else
        m_loopTarget = sequence->m_loopCount;
    m_loopsDone = 0;
}

void AnimTreeNodeSequence::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    appendSelf(result);
    if (m_children.empty() || m_currentChild >= m_children.size())
        return;
    BlendTreeNode<AnimTreeResult>* child = m_children[m_currentChild];
    if (child == nullptr)
        return;
    child->updateResult(dt, inputs, result);
    AnimTreeResult* out = static_cast<AnimTreeResult*>(result);
    if (!out->m_isFinished)
        return;
    if (m_currentChild + 1 < m_children.size())
    {
        activateChild(m_currentChild + 1, inputs);
        out->m_isFinished = false;
        return;
    }
    const i32 done = m_loopsDone;
    if (m_loopsDone < 0x7FFFFFFF)
        m_loopsDone = done + 1;
    if (m_loopTarget == 0 || (m_loopTarget != -1 && done >= m_loopTarget))
        return;
    activateChild(0, inputs);
    out->m_isFinished = false;
}

void AnimTreeNodeSequence::onTransitionPlay()
{
    if (BlendTreeNode<AnimTreeResult>* child = getChild(m_currentChild))
        child->onTransitionPlay();
}

void AnimTreeNodeSequence::getPlayingNodes(const InputList& inputs, NodeList& playingNodes)
{
    if (m_currentChild != NoChild)
        if (BlendTreeNode<AnimTreeResult>* child = getChild(m_currentChild))
            child->getPlayingNodes(inputs, playingNodes);
    playingNodes.push_back(this);
}
} // namespace ZOR
