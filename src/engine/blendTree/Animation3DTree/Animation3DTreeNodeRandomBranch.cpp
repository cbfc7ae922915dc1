#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeRandomBranch.h"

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
} // namespace ZOR
