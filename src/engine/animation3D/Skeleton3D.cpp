#include "engine/animation3D/Skeleton3D.h"

#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"

#include <cstring>

namespace ZOR
{
Skeleton3D::~Skeleton3D()
{
    Memory::alignedFree(m_block);
}

bool Skeleton3D::addBone(StringID name, i32 parent, const Matrix44& local)
{
    Bone bone;
    bone.m_name = name;
    bone.m_parent = parent;
    bone.m_local = local;
    return m_bones.push_back(bone);
}

bool Skeleton3D::setBlock(const u8* bytes, u32 size)
{
    Memory::alignedFree(m_block);
    m_block = nullptr;
    m_blockSize = 0;
    if (size == 0 || !bytes)
        return true;
    u8* block = static_cast<u8*>(Memory::alignedMallocCategory(size, BlockAlignment, MemoryId::mId_Animation3D));
    if (!block)
    {
        ZOR_LOG_ERROR("Skeleton3D: cannot allocate a runtime block of %u bytes", size);
        return false;
    }
    std::memcpy(block, bytes, size);
    m_block = block;
    m_blockSize = size;
    return true;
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
    if (!m_block || m_blockSize < BlockBoneCountOffset + 2)
        return boneCount;
    const i32 blockCount = static_cast<i32>(ByteOrder::loadLE<u16>(m_block + BlockBoneCountOffset));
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
