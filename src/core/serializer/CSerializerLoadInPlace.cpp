#include "core/serializer/CSerializerLoadInPlace.h"

#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"

#include <cstdio>

namespace ZOR
{
CSerializerLoadInPlace::CSerializerLoadInPlace() : CSerializerObjectBinary(KindFlags) {}

CSerializerLoadInPlace::~CSerializerLoadInPlace()
{
    close();
}

void CSerializerLoadInPlace::Init(ArchiveMemory* archive, bool ownsArchive)
{
    Init(archive, ownsArchive, nullptr);
}

void CSerializerLoadInPlace::Init(ArchiveMemory* archive, bool ownsArchive, u8* block, u32 blockCapacity)
{
    CSerializerObjectBinary::Init(archive, ownsArchive);
    m_block = nullptr;
    m_blockSize = 0;
    m_closed = false;
    m_sizeSlot = archive ? archive->getPosition() : -1;
    if (!archive)
        return;
    u32 size = 0;
    Serialize("blockSize", size);
    if (m_reading)
    {
        if (hasFailed())
            return;
        if (block && size > blockCapacity)
        {
            char reason[112];
            std::snprintf(reason, sizeof(reason), "load-in-place stream needs %u bytes but the block holds %u", size,
                          blockCapacity);
            setFailed(reason);
            return;
        }
        if (!block && size > 0)
        {
            block = static_cast<u8*>(Memory::mallocCategory(size, MemoryId::mId_LoadInPlace));
            if (!block)
            {
                char reason[96];
                std::snprintf(reason, sizeof(reason), "load-in-place block of %u bytes could not be allocated", size);
                setFailed(reason);
                return;
            }
        }
        m_block = block;
        m_blockSize = block ? size : 0;
    }
    m_allocator.setBlock(m_block, m_blockSize);
}

void CSerializerLoadInPlace::close()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_archive && !m_reading && m_sizeSlot >= 0 && m_sizeSlot + 4 <= m_archive->getLength())
    {
        m_archive->setPosition(m_sizeSlot);
        u32 total = m_memCount.get();
        m_archive->serialize(total);
    }
    m_block = nullptr;
    m_allocator.detachBlock();
}

void CSerializerLoadInPlace::Serialize(const char* name, String8& value)
{
    if (!m_archive)
        return;
    if (!m_reading)
    {
        u32 length = value.getLen();
        Serialize(name, length);
        if (length != 0)
        {
            countMemory(1, 1, static_cast<u64>(length) + 1);
            m_archive->serializeBlock8(reinterpret_cast<u8*>(const_cast<char*>(value.cStr())),
                                       static_cast<i32>(length));
        }
        return;
    }
    if (!m_allocator.hasBlock())
    {
        CSerializerObjectBinary::Serialize(name, value);
        return;
    }
    u32 length = 0;
    Serialize(name, length);
    if (hasFailed() || length > getBytesLeft())
    {
        if (!hasFailed())
            setFailed("a string does not fit in the data left");
        m_allocator.allocString8(value, 0);
        return;
    }
    if (!m_allocator.allocString8(value, length))
    {
        allocationFailed("a string");
        return;
    }
    if (length == 0)
        return;
    char* text = const_cast<char*>(value.cStr());
    m_archive->serializeBlock8(reinterpret_cast<u8*>(text), static_cast<i32>(length));
    text[length] = 0;
}
} // namespace ZOR
