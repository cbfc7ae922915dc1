#pragma once

#include "core/memory/Memory.h"
#include "core/types.h"

// The whole of a cooked file held in memory by a resource: read through the
// file manager on the loading thread, freed when the resource unloads.

namespace ZOR
{
class Path;

class ResourceFileData
{
public:
    ResourceFileData() = default;
    ~ResourceFileData() { release(); }

    ResourceFileData(const ResourceFileData&) = delete;
    ResourceFileData& operator=(const ResourceFileData&) = delete;

    // Reads the file whole (in the category); with terminate, a zero byte
    // follows the data. A file inflated ahead of the load and waiting in the
    // file manager's caches, or inflated by its open, hands over its buffer
    // instead (file category, no copy) unless a terminator is asked for. False (and nothing held) when
    // the file is missing, cannot be read whole or memory is short. The data
    // is released with Memory::free in every case.
    [[nodiscard]] bool load(const Path& path, MemoryId::ZOR_ALLOCATOR_IDS category, bool terminate = false);
    // The cooked-file readers' load: as load, after checking that the file
    // exists unless skipExistenceCheck. False (and nothing held) too when
    // there is no file manager or the file is empty.
    [[nodiscard]] bool loadCooked(const Path& path, bool skipExistenceCheck, MemoryId::ZOR_ALLOCATOR_IDS category);
    void release();
    // Hands the data over (to be released with Memory::free) and holds
    // nothing afterwards; null when nothing is held.
    u8* take(u32& size)
    {
        u8* data = m_data;
        size = m_size;
        m_data = nullptr;
        m_size = 0;
        return data;
    }

    const u8* getData() const { return m_data; }
    u32 getSize() const { return m_size; }
    bool isLoaded() const { return m_data != nullptr; }

private:
    u8* m_data = nullptr;
    u32 m_size = 0;
};
} // namespace ZOR
