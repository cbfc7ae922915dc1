#include "engine/blendTree/AnimTree/AnimTreeNodeSequence.h"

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
} // namespace ZOR
