#include "engine/animation3D/Animation3DBlock.h"

#include <cstring>

#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"

namespace ZOR
{
Animation3DBlock::~Animation3DBlock()
{
    release();
}

void Animation3DBlock::release()
{
    Memory::alignedFree(m_data);
    m_data = nullptr;
    m_size = 0;
}

bool Animation3DBlock::assign(const u8* bytes, u32 size, const char* owner)
{
    release();
    if (size == 0 || bytes == nullptr)
        return true;
    u8* data = static_cast<u8*>(Memory::alignedMallocCategory(size, Alignment, MemoryId::mId_Animation3D));
    if (data == nullptr)
    {
        ZOR_LOG_ERROR("%s: cannot allocate a block of %u bytes", owner, size);
        return false;
    }
    std::memcpy(data, bytes, size);
    m_data = data;
    m_size = size;
    return true;
}

u16 Animation3DBlock::readU16(u32 offset) const
{
    if (m_data == nullptr || m_size < 2 || offset > m_size - 2)
        return 0;
    return ByteOrder::loadLE<u16>(m_data + offset);
}
} // namespace ZOR
