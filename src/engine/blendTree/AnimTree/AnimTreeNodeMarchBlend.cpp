#include "engine/blendTree/AnimTree/AnimTreeNodeMarchBlend.h"

namespace ZOR
{
BlendTreeNode<AnimTreeResult>* AnimTreeNodeMarchBlend_Template::createNode() const
{
    return AnimTreeNodeMarchBlend::CreateNewObjectStatic();
}

void AnimTreeNodeMarchBlend_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch_Template");
    BlendTreeNodeChooseBranch_Template<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch_Template");
    serializer->Serialize("transitionThreshold", m_transitionThreshold);
}

void AnimTreeNodeMarchBlend::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch");
    BlendTreeNodeChooseBranch<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch");
}

void AnimTreeNodeMarchBlend::free()
{
    BlendTreeNodeChooseBranch<AnimTreeResult>::free();
    m_transitionResult.clearMemory();
}

void AnimTreeNodeMarchBlend::updateActiveChild(const InputList& inputs, bool force)
{
    m_wantedLeaf = NoLeaf;
    for (u32 k = 0; k < leafCount(); ++k)
    {
        bool holds = true;
        for (const Criteria& criterion : m_leaves[k].m_criteria)
            if (!criterion.holds(inputs))
            {
                holds = false;
                break;
            }
        if (holds)
        {
            m_wantedLeaf = k;
            break;
        }
    }
    if (m_wantedLeaf != NoLeaf && force)
        setActiveLeaf(inputs, m_wantedLeaf, true);
}

bool AnimTreeNodeMarchBlend::activateIfChild(const InputList& inputs, u32 index, bool force)
{
    if (index >= leafCount() || getChild(index) == nullptr)
        return false;
    setActiveLeaf(inputs, index, force);
    return true;
}

bool AnimTreeNodeMarchBlend::readTransition(const InputList& inputs)
{
    BlendTreeNode<AnimTreeResult>* child = m_transitionLeaf < leafCount() ? getChild(m_transitionLeaf) : nullptr;
    if (child == nullptr)
        return false;
    child->updateResult(0.0f, inputs, &m_transitionResult);
    return true;
}

void AnimTreeNodeMarchBlend::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    const u32 previous = m_wantedLeaf;
    updateActiveChild(inputs, previous == NoLeaf);
    m_transitionResult.clear();
    const auto* march = static_cast<const AnimTreeNodeMarchBlend_Template*>(m_nodeTemplate);
    if (previous == NoLeaf || previous == m_wantedLeaf)
    {
        if (m_transitionLeaf != NoLeaf && readTransition(inputs) && m_transitionResult.m_isFinished)
        {
            // A wish that designates no child keeps what plays.
            activateIfChild(inputs, m_wantedLeaf, true);
            m_transitionLeaf = NoLeaf;
        }
    }
    else if (m_transitionLeaf == NoLeaf)
    {
        // Leaving a state: its transition, when there is one.
        if (activateIfChild(inputs, previous + 2, true))
            m_transitionLeaf = previous + 2;
    }
    else if (readTransition(inputs))
    {
        const f32 threshold = march != nullptr ? march->m_transitionThreshold : 0.5f;
        if (m_transitionResult.m_cursor < threshold)
        {
            if (activateIfChild(inputs, m_wantedLeaf, false))
                m_transitionLeaf = NoLeaf;
        }
        else if (activateIfChild(inputs, previous + 2, false))
        {
            m_transitionLeaf = previous + 2;
        }
    }
    processBlend(dt, inputs, result);
    appendSelf(result);
}

void AnimTreeNodeMarchBlend::onTransitionPlay()
{
    m_wantedLeaf = NoLeaf;
    m_transitionLeaf = NoLeaf;
}
} // namespace ZOR
