#include "core/archive/ArchiveMemory.h"

#include "core/archive/ArchiveLinker.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ZOR
{
ArchiveMemory::ArchiveMemory(const u8* bytes, i32 size)
{
    m_reading = true;
    if (size < 0 || (size > 0 && !bytes))
    {
        setFailed("archive: invalid source of %d bytes", size);
        return;
    }
    if (size > 0 && reserve(size))
    {
        std::memcpy(m_data, bytes, static_cast<std::size_t>(size));
        m_length = size;
    }
}

ArchiveMemory::ArchiveMemory(const ArchiveMemory& other)
{
    *this = other;
}

ArchiveMemory::~ArchiveMemory()
{
    delete m_linker;
    m_linker = nullptr;
    releaseBuffer();
}

ArchiveMemory& ArchiveMemory::operator=(const ArchiveMemory& other)
{
    if (this == &other)
        return *this;

    // A target that still holds a buffer or a linker gives them back first
    // instead of losing them.
    delete m_linker;
    m_linker = nullptr;
    releaseBuffer();

    m_reading = other.m_reading;
    m_position = other.m_position;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    m_failed = other.m_failed;
    if (other.m_data && other.m_capacity > 0)
    {
        m_data = static_cast<u8*>(Memory::mallocCategory(static_cast<u64>(other.m_capacity), MemoryId::mId_Archive));
        if (!m_data)
        {
            m_position = 0;
            m_length = 0;
            m_capacity = 0;
            setFailed("archive: copy of %d bytes could not be allocated", other.m_capacity);
            return *this;
        }
        std::memcpy(m_data, other.m_data, static_cast<std::size_t>(other.m_capacity));
    }
    else
    {
        m_capacity = 0;
    }
    return *this;
}

void ArchiveMemory::releaseBuffer()
{
    // Buffers come from Memory::mallocCategory, adopted ones included.
    Memory::free(m_data);
    m_data = nullptr;
}

void ArchiveMemory::adoptBuffer(u8* bytes, i32 size)
{
    if (size < 0 || (size > 0 && !bytes))
    {
        Memory::free(bytes);
        setFailed("archive: invalid block of %d bytes to adopt", size);
        return;
    }
    releaseBuffer();
    m_data = bytes;
    m_length = size;
    m_capacity = size;
    m_position = 0;
}

bool ArchiveMemory::reserve(i32 size)
{
    if (size < 0 || size < m_length)
    {
        setFailed("archive: capacity %d refused below the length %d", size, m_length);
        return false;
    }
    if (size == 0)
    {
        releaseBuffer();
        m_capacity = 0;
        return true;
    }
    u8* data = static_cast<u8*>(Memory::mallocCategory(static_cast<u64>(size), MemoryId::mId_Archive));
    if (!data)
    {
        setFailed("archive: buffer of %d bytes could not be allocated", size);
        return false;
    }
    if (m_data)
    {
        if (m_length > 0)
            std::memcpy(data, m_data, static_cast<std::size_t>(m_length));
        releaseBuffer();
    }
    m_data = data;
    m_capacity = size;
    return true;
}

void ArchiveMemory::serializeInternalWrite(const u8* bytes, i32 size)
{
    if (size <= 0)
    {
        if (size < 0)
            setFailed("archive: write of %d bytes", size);
        return;
    }
    // A failed archive keeps what it had: appending after a lost write would
    // produce a stream that looks whole but is not.
    if (m_failed)
        return;
    const i64 needed = static_cast<i64>(m_length) + size;
    if (needed > INT_MAX)
    {
        setFailed("archive: write of %d bytes passes the largest archive size", size);
        return;
    }
    if (needed > m_capacity)
    {
        const i64 grown = needed * 2 > INT_MAX ? INT_MAX : needed * 2;
        if (!reserve(static_cast<i32>(grown)))
            return;
    }
    std::memcpy(m_data + m_position, bytes, static_cast<std::size_t>(size));
    m_position += size;
    if (m_position > m_length)
        m_length = m_position;
}

void ArchiveMemory::serializeBlock8(u8* bytes, i32 size)
{
    if (!m_reading)
    {
        serializeInternalWrite(bytes, size);
        return;
    }
    if (size <= 0)
    {
        if (size < 0)
            setFailed("archive: read of %d bytes", size);
        return;
    }
    if (m_failed || size > getBytesLeft())
    {
        readOverrun(size);
        std::memset(bytes, 0, static_cast<std::size_t>(size));
        return;
    }
    std::memcpy(bytes, m_data + m_position, static_cast<std::size_t>(size));
    m_position += size;
}

void ArchiveMemory::serialize(bool& value)
{
    u8 byte = value ? 1 : 0;
    serializeScalar(byte);
    if (m_reading)
        value = byte != 0;
}

void ArchiveMemory::serialize(ArchiveMemory& outer)
{
    m_reading = outer.m_reading;
    if (!m_reading)
    {
        u32 length = static_cast<u32>(m_length);
        outer.serialize(length);
        if (m_length > 0)
            outer.serializeInternalWrite(m_data, m_length);
        return;
    }

    u32 length = 0;
    outer.serialize(length);

    // The old content goes, whatever the stored length says. The linker
    // belongs to the old content and is deleted with it.
    delete m_linker;
    m_linker = nullptr;
    releaseBuffer();
    m_position = 0;
    m_length = 0;
    m_capacity = 0;
    m_failed = false;

    if (outer.hasFailed())
    {
        setFailed("archive: nested archive could not be read");
        return;
    }
    if (length > static_cast<u32>(outer.getBytesLeft()))
    {
        outer.setFailed("archive: nested archive of %u bytes but only %d left", length, outer.getBytesLeft());
        setFailed("archive: nested archive of %u bytes is truncated", length);
        return;
    }
    if (length == 0)
        return;
    const i32 size = static_cast<i32>(length);
    if (!reserve(size))
    {
        // The bytes are skipped so the outer stream stays in step.
        outer.m_position += size;
        outer.setFailed("archive: nested archive of %d bytes could not be stored", size);
        return;
    }
    std::memcpy(m_data, outer.m_data + outer.m_position, length);
    m_length = size;
    outer.m_position += size;
}

void ArchiveMemory::createLinker()
{
    if (m_linker)
        return;
    m_linker = new (MemoryId::mId_Archive) ArchiveLinker(*this);
    if (!m_linker)
        setFailed("archive: linker could not be allocated");
}

void ArchiveMemory::registerLink(void* object)
{
    // Registering without a linker would leave the key out of the stream;
    // the linker is made on first use instead.
    if (!m_linker)
        createLinker();
    if (m_linker)
    {
        m_linker->registerPtr(object);
    }
    else
    {
        u32 key = ArchiveLinker::computeLinkKey(object);
        serialize(key);
    }
}

void ArchiveMemory::serializeLinkRaw(void*& pointer, bool resolveNow)
{
    if (!m_reading)
    {
        u32 key = m_linker ? m_linker->getKey(pointer) : ArchiveLinker::computeLinkKey(pointer);
        serialize(key);
        return;
    }
    u32 key = 0;
    serialize(key);
    if (resolveNow)
        pointer = m_linker ? m_linker->getLink(key) : nullptr;
    else
        pointer = reinterpret_cast<void*>(static_cast<uPtr>(key));
}

void ArchiveMemory::setPosition(i32 position)
{
    if (position < 0 || position > m_length)
    {
        setFailed("archive: position %d outside 0..%d", position, m_length);
        position = position < 0 ? 0 : m_length;
    }
    m_position = position;
}

void ArchiveMemory::rewindForReading()
{
    m_position = 0;
    m_reading = true;
}

void ArchiveMemory::clear()
{
    m_position = 0;
    m_length = 0;
    m_reading = false;
    m_failed = false;
}

void ArchiveMemory::readOverrun(i32 size)
{
    if (!m_failed)
        setFailed("archive: read of %d bytes at %d passes the end (%d bytes)", size, m_position, m_length);
    // Nothing is left to read once the data is known to be short.
    if (m_position < m_length)
        m_position = m_length;
}

void ArchiveMemory::setFailed(const char* format, ...)
{
    if (m_failed)
        return;
    m_failed = true;
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    ZOR_LOG_ERROR("%s", line);
}

void ArchiveMemory::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("AMData", *this);
}
} // namespace ZOR
