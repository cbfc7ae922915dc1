#pragma once

#include "core/container/map.h"
#include "core/types.h"

namespace ZOR
{
class ArchiveMemory;

// Writes pointers between objects as 32-bit link keys and maps the keys back
// to the objects when reading. Owned by its archive (ArchiveMemory::createLinker).
class ArchiveLinker
{
public:
    explicit ArchiveLinker(ArchiveMemory& archive);

    // Writing: stores the object's key as u32. Reading: reads the key. Either
    // way the key is then bound to the object (a later registration under the
    // same key replaces the earlier one).
    void registerPtr(void* object);

    // The object registered under key, or null.
    void* getLink(u32 key) const;

    // 0 for null; otherwise the CRC-32 of the 8 bytes of the object's address
    // as they lie in memory.
    static u32 computeLinkKey(const void* object);

    bool isReading() const { return m_reading; }
    u32 getLinkCount() const;

private:
    map<u32, void*> m_links;
    ArchiveMemory& m_archive;
    bool m_reading;
};
} // namespace ZOR
