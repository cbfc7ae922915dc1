#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeSequence.h"

#include "engine/blendTree/BlendTreeRandom.h"

namespace ZOR
{
BlendTreeNode<Animation3DTreeResult>* Animation3DTreeNodeSequence_Template::createNode() const
{
    return Animation3DTreeNodeSequence::CreateNewObjectStatic();
}

void Animation3DTreeNodeSequence_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend_Template");
    BlendTreeNodeBlend_Template<Animation3DTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend_Template");
    serializer->Serialize("loopCount", m_loopCount);
    serializer->Serialize("randomLoopCount", m_randomLoopCount);
    serializer->Serialize("maxLoopCount", m_maxLoopCount);
    serializer->Serialize("minLoopCount", m_minLoopCount);
}

void Animation3DTreeNodeSequence::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeBlend");
    BlendTreeNodeBlend<Animation3DTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeBlend");
}

void Animation3DTreeNodeSequence::onBecomeActive(const InputList& inputs)
{
    if (!m_children.empty())
    {
        m_currentChild = 0;
        if (m_children[0] != nullptr)
            m_children[0]->onBecomeActive(inputs);
    }
    const auto* sequence = static_cast<const Animation3DTreeNodeSequence_Template*>(m_nodeTemplate);
    if (sequence == nullptr)
        return;
    if (sequence->m_randomLoopCount)
    {
        // The bounds are taken in order, whichever way they were written.
        const u32 low = sequence->m_minLoopCount < sequence->m_maxLoopCount ? sequence->m_minLoopCount
                                                                           : sequence->m_maxLoopCount;
        const u32 high = sequence->m_minLoopCount < sequence->m_maxLoopCount ? sequence->m_maxLoopCount
                                                                            : sequence->m_minLoopCount;
        const f64 drawn = static_cast<f64>(low) + static_cast<f64>(high - low + 1) * blendTreeRandomFraction();
        m_loopTarget = static_cast<i32>(drawn > static_cast<f64>(high) ? high : static_cast<u32>(drawn));
    }
    else
    {
        m_loopTarget = sequence->m_loopCount;
    }
    m_loopsDone = 0;
}

void Animation3DTreeNodeSequence::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    appendSelf(result);
    const u32 count = m_children.size();
    if (count == 0 || m_currentChild >= count || m_children[m_currentChild] == nullptr)
        return;
    Animation3DTreeResult* out = static_cast<Animation3DTreeResult*>(result);
    m_children[m_currentChild]->updateResult(dt, inputs, result);
    if (!out->m_isFinished)
        return;
    if (m_currentChild + 1 < count)
    {
        ++m_currentChild;
        if (m_children[m_currentChild] != nullptr)
            m_children[m_currentChild]->onBecomeActive(inputs);
        out->m_isFinished = false;
        return;
    }
    const i32 done = m_loopsDone;
    ++m_loopsDone;
    if (m_loopTarget == 0 || (m_loopTarget != -1 && done >= m_loopTarget))
        return;
    m_currentChild = 0;
    if (m_children[0] != nullptr)
        m_children[0]->onBecomeActive(inputs);
    out->m_isFinished = false;
}

void Animation3DTreeNodeSequence::onTransitionPlay()
{
    if (BlendTreeNode<Animation3DTreeResult>* child = getChild(m_currentChild))
        child->onTransitionPlay();
}

void Animation3DTreeNodeSequence::getPlayingNodes(const InputList& inputs, NodeList& playingNodes)
{
    if (BlendTreeNode<Animation3DTreeResult>* child = getChild(m_currentChild))
        child->getPlayingNodes(inputs, playingNodes);
    playingNodes.push_back(this);
}
} // namespace ZOR
