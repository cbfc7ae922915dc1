#include "engine/blendTree/AnimTree/AnimTreeNodeBranchTransition.h"

namespace ZOR
{
BlendTreeNode<AnimTreeResult>* AnimTreeNodeBranchTransition_Template::createNode() const
{
    return AnimTreeNodeBranchTransition::CreateNewObjectStatic();
}

void AnimTreeNodeBranchTransition_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch_Template");
    BlendTreeNodeChooseBranch_Template<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch_Template");
}

void AnimTreeNodeBranchTransition::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch");
    BlendTreeNodeChooseBranch<AnimTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch");
}

void AnimTreeNodeBranchTransition::getPlayingNodes(const InputList& inputs, NodeList& playingNodes)
{
    if (BlendTreeNode<AnimTreeResult>* child = getChild(m_activeLeaf))
        child->getPlayingNodes(inputs, playingNodes);
    playingNodes.push_back(this);
}

void AnimTreeNodeBranchTransition::onBecomeActive(const InputList& inputs)
{
    // Leaf 0 plays at full weight; the choose-branch activation then marks
    // the template's initial leaf, if any, as the start of the chain.
    setActiveLeaf(inputs, 0, true);
    BlendTreeNodeChooseBranch<AnimTreeResult>::onBecomeActive(inputs);
}

void AnimTreeNodeBranchTransition::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    BlendTreeNodeChooseBranch<AnimTreeResult>::updateResult(dt, inputs, result);
    AnimTreeResult* out = static_cast<AnimTreeResult*>(result);
    if (m_activeLeaf != NoLeaf && m_activeLeaf + 1 < leafCount() && out->m_isFinished)
    {
        setActiveLeaf(inputs, m_activeLeaf + 1, false);
        out->m_isFinished = false;
    }
}
} // namespace ZOR
