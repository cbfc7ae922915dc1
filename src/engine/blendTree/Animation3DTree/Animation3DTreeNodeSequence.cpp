#include "engine/blendTree/Animation3DTree/Animation3DTreeNodeSequence.h"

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
} // namespace ZOR
