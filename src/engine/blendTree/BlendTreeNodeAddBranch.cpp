#include "engine/blendTree/BlendTreeNodeAddBranch.h"

namespace ZOR
{
void BlendTreeBranchWeight::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("weight", m_weight);
    m_weightInput.Serialize(serializer, flags);
}
} // namespace ZOR
