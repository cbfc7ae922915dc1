#include "engine/animation3D/Animation3D.h"

namespace ZOR
{
i32 Animation3D::getMaxBones() const
{
    const i32 boneCount = static_cast<i32>(m_bones.size());
    const i32 blockCount = static_cast<i32>(getBlockBoneCount());
    return blockCount > boneCount ? blockCount : boneCount;
}
} // namespace ZOR
