#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRandomBranch.h"

#include "engine/blendTree/BlendTreeRandom.h"

namespace ZOR
{
BlendTreeNode<Animation3DTreeResult>* Animation3DTreeNodeRandomBranch_Template::createNode() const
{
    return Animation3DTreeNodeRandomBranch::CreateNewObjectStatic();
}

void Animation3DTreeNodeRandomBranch_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch_Template");
    BlendTreeNodeChooseBranch_Template<Animation3DTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch_Template");
    serializer->Serialize("repickOnFinish", m_repickOnFinish);
}

void Animation3DTreeNodeRandomBranch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BlendTreeNodeChooseBranch");
    BlendTreeNodeChooseBranch<Animation3DTreeResult>::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BlendTreeNodeChooseBranch");
}

bool Animation3DTreeNodeRandomBranch::drawChild(const InputList& inputs)
{
    const u32 count = m_children.size();
    if (count == 0)
        return false;
    setActiveLeaf(inputs, drawBlendTreeIndex(count), true);
    return true;
}

void Animation3DTreeNodeRandomBranch::onBecomeActive(const InputList& inputs)
{
    if (!drawChild(inputs))
        return;
    BlendTreeNodeChooseBranch<Animation3DTreeResult>::onBecomeActive(inputs);
}

void Animation3DTreeNodeRandomBranch::updateResult(f32 dt, const InputList& inputs, BlendTreeResultBase* result)
{
    if (m_children.empty())
    {
        appendSelf(result);
        return;
    }
    BlendTreeNodeChooseBranch<Animation3DTreeResult>::updateResult(dt, inputs, result);
    Animation3DTreeResult* out = static_cast<Animation3DTreeResult*>(result);
    const auto* randomTemplate = static_cast<const Animation3DTreeNodeRandomBranch_Template*>(m_nodeTemplate);
    if (m_activeLeaf != NoLeaf && m_activeLeaf < m_children.size() && out->m_isFinished && randomTemplate != nullptr &&
        randomTemplate->m_repickOnFinish)
    {
        drawChild(inputs);
        out->m_isFinished = false;
    }
}

void Animation3DTreeNodeRandomBranch::getPlayingNodes(const InputList& inputs, NodeList& playingNodes)
{
    if (m_activeLeaf != NoLeaf)
        if (BlendTreeNode<Animation3DTreeResult>* child = getChild(m_activeLeaf))
            child->getPlayingNodes(inputs, playingNodes);
    playingNodes.push_back(this);
}
} // namespace ZOR
