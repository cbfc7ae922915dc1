#include "engine/animation3D/Animation3D.h"

#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"

#include <cstring>

namespace ZOR
{
Animation3D::~Animation3D()
{
    Memory::alignedFree(m_block);
}

bool Animation3D::setBlock(const u8* bytes, u32 size)
{
    Memory::alignedFree(m_block);
    m_block = nullptr;
    m_blockSize = 0;
    if (size == 0 || !bytes)
        return true;
    u8* block = static_cast<u8*>(Memory::alignedMallocCategory(size, BlockAlignment, MemoryId::mId_Animation3D));
    if (!block)
    {
        ZOR_LOG_ERROR("Animation3D: cannot allocate a pose block of %u bytes", size);
        return false;
    }
    std::memcpy(block, bytes, size);
    m_block = block;
    m_blockSize = size;
    return true;
}

u16 Animation3D::readBlockU16(u32 offset) const
{
    if (!m_block || m_blockSize < offset + 2)
        return 0;
    return ByteOrder::loadLE<u16>(m_block + offset);
}

u16 Animation3D::getDataCount() const
{
    return readBlockU16(DataCountOffset);
}

u16 Animation3D::getBlockBoneCount() const
{
    return readBlockU16(BoneCountOffset);
}

i32 Animation3D::getMaxBones() const
{
    const i32 boneCount = static_cast<i32>(m_bones.size());
    const i32 blockCount = static_cast<i32>(getBlockBoneCount());
    return blockCount > boneCount ? blockCount : boneCount;
}
} // namespace ZOR
