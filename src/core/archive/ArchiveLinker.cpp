#include "core/archive/ArchiveLinker.h"

#include "core/archive/ArchiveMemory.h"
#include "core/archive/CRC.h"

#include <cstring>

namespace ZOR
{
ArchiveLinker::ArchiveLinker(ArchiveMemory& archive) : m_archive(archive), m_reading(archive.isReading()) {}

void ArchiveLinker::registerPtr(void* object)
{
    u32 key = 0;
    if (m_reading)
    {
        m_archive.serialize(key);
        // A key from a truncated stream is not a key.
        if (m_archive.hasFailed())
            return;
    }
    else
    {
        key = getKey(object);
        m_archive.serialize(key);
    }
    // Key 0 always stands for the null pointer: binding an object to it would
    // make every null link resolve to that object.
    if (key == 0)
        return;
    m_links[key] = object;
}

void* ArchiveLinker::getLink(u32 key) const
{
    if (key == 0)
        return nullptr;
    void* const* object = m_links.getValue(key);
    return object ? *object : nullptr;
}

u32 ArchiveLinker::getKey(const void* object)
{
    if (!m_indexKeys || !object)
        return computeLinkKey(object);
    const uPtr address = reinterpret_cast<uPtr>(object);
    if (const u32* known = m_indexOf.getValue(address))
        return *known;
    const u32 key = m_nextIndexKey;
    if (!m_indexOf.insert(address, key).first.m_node)
    {
        m_archive.setFailed("archive linker: no memory for an index key");
        return 0;
    }
    ++m_nextIndexKey;
    return key;
}

u32 ArchiveLinker::computeLinkKey(const void* object)
{
    if (!object)
        return 0;
    // The address's 8 bytes as they lie in memory (native byte order).
    const u64 address = static_cast<u64>(reinterpret_cast<uPtr>(object));
    u8 bytes[sizeof(address)];
    std::memcpy(bytes, &address, sizeof(address));
    return CRC::compute32(bytes, static_cast<i32>(sizeof(bytes)));
}

u32 ArchiveLinker::getLinkCount() const
{
    return m_links.size();
}
} // namespace ZOR
