#include "engine/blendTree/AnimTree/AnimTreeNodeRandomBranch.h"

#include "engine/blendTree/BlendTreeRandom.h"

namespace ZOR
{
BlendTreeNode<AnimTreeResult>* AnimTreeNodeRandomBranch_Template::createNode() const
{
    return AnimTreeNodeRandomBranch::CreateNewObjectStatic();
}

void AnimTreeNodeRandomBranch_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch_Template");
    BlendTreeNodeChooseBranch_Template<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch_Template");
    serializer->Serialize("repickOnFinish", m_repickOnFinish);
}

void AnimTreeNodeRandomBranch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch");
    BlendTreeNodeChooseBranch<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch");
}

void AnimTreeNodeRandomBranch::getPlayingNodes(const InputList& inputs, NodeList& playingNodes)
{
    if (BlendTreeNode<AnimTreeResult>* child = getChild(m_activeLeaf))
        child->getPlayingNodes(inputs, playingNodes);
    playingNodes.push_back(this);
}

void AnimTreeNodeRandomBranch::pickRandomLeaf(const InputList& inputs)
{
    const u32 count = leafCount();
    if (count != 0)
        setActiveLeaf(inputs, drawBlendTreeIndex(count), true);
}

void AnimTreeNodeRandomBranch::onBecomeActive(const InputList& inputs)
{
    BlendTreeNodeChooseBranch<AnimTreeResult>::onBecomeActive(inputs);
    pickRandomLeaf(inputs);
}

void AnimTreeNodeRandomBranch::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    BlendTreeNodeChooseBranch<AnimTreeResult>::updateResult(dt, inputs, result);
    AnimTreeResult* out = static_cast<AnimTreeResult*>(result);
    const auto* randomTemplate = static_cast<const AnimTreeNodeRandomBranch_Template*>(m_nodeTemplate);
    if (m_activeLeaf < leafCount() && out->m_isFinished && randomTemplate != nullptr &&
        randomTemplate->m_repickOnFinish)
    {
        pickRandomLeaf(inputs);
        out->m_isFinished = false;
    }
}
} // namespace ZOR
