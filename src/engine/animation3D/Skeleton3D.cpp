#include "engine/animation3D/Skeleton3D.h"

#include "core/log/Log.h"

namespace ZOR
{
bool Skeleton3D::addBone(StringID name, i32 parent, const Matrix44& local)
{
    Bone bone;
    bone.m_name = name;
    bone.m_parent = parent;
    bone.m_local = local;
    return m_bones.push_back(bone);
}

i32 Skeleton3D::getBoneIndexByName(StringID name) const
{
    for (u32 i = 0; i < m_bones.size(); ++i)
        if (m_bones[i].m_name == name)
            return static_cast<i32>(i);
    return -1;
}

i32 Skeleton3D::getMaxBones() const
{
    const i32 boneCount = static_cast<i32>(m_bones.size());
    const i32 blockCount = static_cast<i32>(m_block.readU16(BlockBoneCountOffset));
    return blockCount > boneCount ? blockCount : boneCount;
}

bool Skeleton3D::InitLocal(MatrixList& out) const
{
    if (out.size() < m_bones.size() && !out.resize(m_bones.size()))
        return false;
    for (u32 i = 0; i < m_bones.size(); ++i)
        out[i] = m_bones[i].m_local;
    return true;
}

bool Skeleton3D::ComputeGlobal(MatrixList& out)
{
    return computeAll(nullptr, out);
}

bool Skeleton3D::ComputeGlobal(const MatrixList& local, MatrixList& out)
{
    if (local.size() < m_bones.size())
    {
        ZOR_LOG_ERROR("Skeleton3D: %u local matrices for %u bones", local.size(), m_bones.size());
        return false;
    }
    return computeAll(local.data(), out);
}

bool Skeleton3D::computeAll(const Matrix44* local, MatrixList& out)
{
    if (out.size() < m_bones.size() && !out.resize(m_bones.size()))
        return false;
    for (Bone& bone : m_bones)
        bone.m_computed = false;
    for (u32 i = 0; i < m_bones.size(); ++i)
        computeBone(i, local, out.data(), 0);
    return true;
}

void Skeleton3D::computeBone(u32 index, const Matrix44* local, Matrix44* out, u32 depth)
{
    Bone& bone = m_bones[index];
    const Matrix44& own = local ? local[index] : bone.m_local;
    const i32 parent = bone.m_parent;
    // A parent index outside the list, or a chain longer than the list (a
    // loop in the hierarchy), is treated as a root rather than followed.
    if (parent < 0 || static_cast<u32>(parent) >= m_bones.size() || depth >= m_bones.size())
    {
        if (parent >= 0)
            ZOR_LOG_ERROR("Skeleton3D: bone %u has a bad parent %d", index, parent);
        out[index] = own;
    }
    else
    {
        if (!m_bones[static_cast<u32>(parent)].m_computed)
            computeBone(static_cast<u32>(parent), local, out, depth + 1);
        out[index].mul44(own, out[static_cast<u32>(parent)]);
    }
    bone.m_computed = true;
}
} // namespace ZOR
