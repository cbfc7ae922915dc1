#include "core/file/FileMemoryShared.h"

#include "core/log/Log.h"
#include "core/memory/Memory.h"

#include <cstring>

namespace ZOR
{
FileMemoryShared::FileMemoryShared(u64 length)
{
    if (length == 0)
        return;
    void* block = Memory::mallocCategory(length, MemoryId::mId_File);
    if (!block)
    {
        ZOR_LOG_ERROR("FileMemoryShared: cannot allocate %llu bytes", static_cast<unsigned long long>(length));
        return;
    }
    m_data = static_cast<u8*>(block);
    m_length = length;
    m_ownsData = true;
}

FileMemoryShared::FileMemoryShared(void* data, u64 length, bool ownsData)
    : m_data(static_cast<u8*>(data)), m_length(data ? length : 0), m_ownsData(ownsData && data != nullptr)
{
}

FileMemoryShared::~FileMemoryShared()
{
    if (m_ownsData && m_data)
        Memory::free(m_data);
    m_data = nullptr;
}

bool FileMemoryShared::open(const Path&, u32, u32)
{
    return false;
}

u64 FileMemoryShared::getLastTimeWriteAccess()
{
    return m_lastWriteTime;
}

bool FileMemoryShared::read(void* dst, u32 n, u32* got)
{
    ScopeLock<Mutex> lock(m_mutex);
    if (got)
        *got = 0;
    // The position may lie beyond the end after a seek: nothing is left then.
    const u64 left = m_position < m_length ? m_length - m_position : 0;
    const u32 count = static_cast<u64>(n) < left ? n : static_cast<u32>(left);
    if (count == 0)
        return false;
    if (dst == nullptr)
    {
        ZOR_LOG_ERROR("FileMemoryShared: read into no buffer");
        return false;
    }
    std::memcpy(dst, m_data + m_position, count);
    m_position += count;
    if (got)
        *got = count;
    return true;
}

bool FileMemoryShared::read(void* dst, u32 n)
{
    const u64 left = m_position < m_length ? m_length - m_position : 0;
    if (static_cast<u64>(n) > left)
        return false;
    if (n == 0)
        return true;
    if (dst == nullptr)
    {
        ZOR_LOG_ERROR("FileMemoryShared: read into no buffer");
        return false;
    }
    std::memcpy(dst, m_data + m_position, n);
    m_position += n;
    return true;
}

bool FileMemoryShared::close()
{
    return true;
}

u64 FileMemoryShared::getLength()
{
    return m_length;
}

u64 FileMemoryShared::seek(i64 offset, u16 origin)
{
    ScopeLock<Mutex> lock(m_mutex);
    if (origin == 0)
        m_position = static_cast<u64>(offset);
    else if (origin == 1)
        m_position += static_cast<u64>(offset);
    return m_position;
}
} // namespace ZOR
