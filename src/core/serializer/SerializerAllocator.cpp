#include "core/serializer/SerializerAllocator.h"

#include "core/string/String8.h"

namespace ZOR
{
u8* SerializerAlocator::take(u64 size, u32 alignment)
{
    if (!m_block || m_failed)
        return nullptr;
    // An empty piece (a vector or map of no elements) leaves the cursor
    // unaligned: only pieces that hold something are aligned.
    if (size == 0)
        return m_block + m_cursor;
    const u32 start = SerializerDetail::alignUp(m_cursor, alignment);
    if (start > m_size || size > static_cast<u64>(m_size - start))
    {
        m_failed = true;
        return nullptr;
    }
    m_cursor = start + static_cast<u32>(size);
    return m_block + start;
}

bool SerializerAlocator::allocString8(String8& string, u32 length)
{
    if (!m_block)
        return true;
    if (length == 0)
    {
        string.setLoadInPlace(nullptr, 0);
        return !m_failed;
    }
    u8* place = take(static_cast<u64>(length) + 1, 1);
    if (!place)
    {
        string.setLoadInPlace(nullptr, 0);
        return false;
    }
    string.setLoadInPlace(reinterpret_cast<char*>(place), length);
    return true;
}
} // namespace ZOR
