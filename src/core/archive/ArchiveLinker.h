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

    // Writing: keys become 1, 2, 3 ... in the order in which objects first
    // appear in the stream, registered or referred to, instead of being
    // derived from addresses; the same objects written in the same order
    // then give the same bytes. Readers take either kind of key.
    void useIndexKeys() { m_indexKeys = true; }
    bool hasIndexKeys() const { return m_indexKeys; }
    // Writing: the key stored for object (0 for null).
    u32 getKey(const void* object);

    // The object registered under key, or null.
    void* getLink(u32 key) const;

    // 0 for null; otherwise the CRC-32 of the 8 bytes of the object's address
    // as they lie in memory.
    static u32 computeLinkKey(const void* object);

    bool isReading() const { return m_reading; }
    u32 getLinkCount() const;

private:
    map<u32, void*> m_links;
    // Index keys handed out so far, by object address.
    map<uPtr, u32> m_indexOf;
    ArchiveMemory& m_archive;
    u32 m_nextIndexKey = 1;
    bool m_reading;
    bool m_indexKeys = false;
};
} // namespace ZOR
