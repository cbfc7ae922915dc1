#include "engine/animation3D/Skeleton3D.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "engine/animation3D/Animation3DArchive.h"

namespace ZOR
{
namespace
{
constexpr const char* Owner = "3D skeleton";

void serializeMatrix(ArchiveMemory& archive, Matrix44& matrix)
{
    for (u32 row = 0; row < 4; ++row)
        for (u32 column = 0; column < 4; ++column)
            archive.serialize(matrix.m[row][column]);
}

using Animation3DArchive::serializeList;
using Animation3DArchive::serializeName;
} // namespace

void Skeleton3D::clear()
{
    m_bones.clear();
    m_plines.clear();
    m_block.assign(nullptr, 0, Owner);
}

void Skeleton3D::serialize(ArchiveMemory& archive, bool)
{
    const bool reading = archive.isReading();
    if (reading)
        clear();
    u32 version = reading ? 0 : FormatVersion;
    // Files of other versions are read with this layout all the same.
    archive.serialize(version);
    serializeList(archive, m_bones, BoneRecordSize, Owner, "bones",
                  [&](Bone& bone)
                  {
                      serializeName(archive, bone.m_name);
                      archive.serialize(bone.m_parent);
                      serializeMatrix(archive, bone.m_local);
                  });
    // A pline takes at least its name and its count.
    serializeList(archive, m_plines, 8, Owner, "plines",
                  [&](Pline& pline)
                  {
                      serializeName(archive, pline.m_name);
                      serializeList(archive, pline.m_bones, 4, Owner, "pline bones",
                                    [&](i32& index) { archive.serialize(index); });
                  });
    Animation3DArchive::serializeBlock(archive, m_block, Owner);
    if (!reading)
        return;
    if (!archive.hasFailed() && !hasValidHierarchy())
        archive.setFailed("%s: a parent index is out of range or the parents loop", Owner);
    if (archive.hasFailed())
        clear();
}

bool Skeleton3D::readFromBytes(const u8* bytes, u32 size)
{
    return Animation3DArchive::readFromBytes(*this, bytes, size);
}

bool Skeleton3D::openBinary(const Path& cookedPath, bool skipExistenceCheck, bool)
{
    return Animation3DArchive::openBinary(*this, cookedPath, skipExistenceCheck);
}

bool Skeleton3D::addBone(StringID name, i32 parent, const Matrix44& local)
{
    Bone bone;
    bone.m_name = name;
    bone.m_parent = parent;
    bone.m_local = local;
    return m_bones.push_back(bone);
}

bool Skeleton3D::addPline(StringID name, const i32* bones, u32 count)
{
    Pline pline;
    pline.m_name = name;
    if (!pline.m_bones.resize(count))
        return false;
    for (u32 i = 0; i < count; ++i)
        pline.m_bones[i] = bones[i];
    return m_plines.push_back(pline);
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

bool Skeleton3D::hasValidHierarchy() const
{
    const u32 count = m_bones.size();
    for (const Bone& bone : m_bones)
        if (bone.m_parent < -1 || (bone.m_parent >= 0 && static_cast<u32>(bone.m_parent) >= count))
            return false;
    // Each bone is reached from at most one walk: a walk that meets a bone
    // of an earlier walk joins a chain already known to end at a root, and
    // one that meets a bone of its own walk has found a loop.
    vector<u32, MemoryId::mId_Animation3D> walk;
    if (!walk.resize(count, 0u))
        return false;
    for (u32 start = 0; start < count; ++start)
    {
        u32 index = start;
        for (;;)
        {
            if (walk[index] == start + 1)
                return false;
            if (walk[index] != 0)
                break;
            walk[index] = start + 1;
            const i32 parent = m_bones[index].m_parent;
            if (parent < 0)
                break;
            index = static_cast<u32>(parent);
        }
    }
    return true;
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
    const u32 count = m_bones.size();
    if (out.size() < count && !out.resize(count))
        return false;
    if (m_chain.size() < count && !m_chain.resize(count))
        return false;
    for (Bone& bone : m_bones)
        bone.m_computed = false;
    for (u32 i = 0; i < count; ++i)
        computeBone(i, local, out.data());
    return true;
}

void Skeleton3D::computeBone(u32 index, const Matrix44* local, Matrix44* out)
{
    const u32 count = m_bones.size();
    // The bone and its ancestors not computed yet, child first. A parent
    // index outside the list is treated as a root; a chain longer than the
    // list (a loop, possible only in a skeleton built in code: loading
    // refuses them) stops there and its last bone is treated as a root.
    u32 length = 0;
    u32 current = index;
    for (;;)
    {
        m_chain[length++] = current;
        const i32 parent = m_bones[current].m_parent;
        if (parent < 0 || static_cast<u32>(parent) >= count || m_bones[static_cast<u32>(parent)].m_computed ||
            length == count)
            break;
        current = static_cast<u32>(parent);
    }
    while (length > 0)
    {
        const u32 i = m_chain[--length];
        Bone& bone = m_bones[i];
        const Matrix44& own = local ? local[i] : bone.m_local;
        const i32 parent = bone.m_parent;
        if (parent >= 0 && static_cast<u32>(parent) < count && m_bones[static_cast<u32>(parent)].m_computed)
        {
            out[i].mul44(own, out[static_cast<u32>(parent)]);
        }
        else
        {
            if (parent >= 0)
                ZOR_LOG_ERROR("Skeleton3D: bone %u has a bad parent %d", i, parent);
            out[i] = own;
        }
        bone.m_computed = true;
    }
}
} // namespace ZOR
