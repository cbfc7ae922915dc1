#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/types.h"

// The map dependencies: per map, the resources and maps it needs preloaded,
// read from "MapList.metapreload". It remembers the file it was asked to load
// and keeps its two lists; reading the file comes with the map dependency
// format.

namespace ZOR
{
class MetaPreres
{
public:
    static constexpr const char* MapListFile = "MapList.metapreload";

    MetaPreres() = default;
    ~MetaPreres() = default;

    MetaPreres(const MetaPreres&) = delete;
    MetaPreres& operator=(const MetaPreres&) = delete;

    // Loads the per-map pre-resource lists from the named file. False: nothing
    // was read, the lists stay empty.
    bool loadFromFile(const Path& path);
    // Empties both lists.
    void clear();

    const Path& getLoadedFile() const { return m_file; }
    u32 getMapCount() const { return m_maps.size(); }
    u32 getDependencyCount() const { return m_dependencies.size(); }

private:
    Path m_file;
    vector<Path, MemoryId::mId_Vector> m_maps;
    vector<Path, MemoryId::mId_Vector> m_dependencies;
};
} // namespace ZOR
