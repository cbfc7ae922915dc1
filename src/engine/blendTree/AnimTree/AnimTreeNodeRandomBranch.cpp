#include "engine/blendTree/AnimTree/AnimTreeNodeRandomBranch.h"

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
} // namespace ZOR
