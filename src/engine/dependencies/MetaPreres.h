#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The map dependencies: for every map, the cooked files it depends on
// (templates, materials, frieze configurations, actor instances, resources)
// as indices into one shared file table. "MapList.metapreload" is read at
// start-up; "persistentloading.preres" uses the same format for the
// persistent resource set.
//
// File form (big-endian, no magic, no version): u32 map count, the map
// records (String8 name, u32 map id, u32 index count, the u32 indices), u32
// file count, the file records (Path, u32 resource type, u64 size, u64
// position). The file is outside data: counts that cannot fit in what is left
// of the file and indices past the file table reject the file.

namespace ZOR
{
class ArchiveMemory;

class MetaPreres
{
public:
    static constexpr const char* MapListFile = "MapList.metapreload";
    static constexpr u32 InvalidMap = 0xFFFFFFFFu;

    struct MapInfo
    {
        String8 mapName;
        StringID mapId;
        vector<u32, MemoryId::mId_Vector> fileIndices;

        [[nodiscard]] bool serialize(ArchiveMemory& archive);
    };

    struct ResourceInfo
    {
        Path filePath;
        u32 fileType = 0;
        u64 fileSize = 0;
        u64 filePosition = 0;

        [[nodiscard]] bool serialize(ArchiveMemory& archive);
    };

    using MapList = vector<MapInfo, MemoryId::mId_Vector>;
    using ResourceList = vector<ResourceInfo, MemoryId::mId_Vector>;

    MetaPreres() = default;
    ~MetaPreres() = default;

    MetaPreres(const MetaPreres&) = delete;
    MetaPreres& operator=(const MetaPreres&) = delete;

    // Reads the whole file through the file manager and replaces both tables.
    // False, tables unchanged, when the file does not open or is damaged
    // (damage is logged).
    [[nodiscard]] bool loadFromFile(const Path& path);
    // Reads the tables from an archive in reading mode. False, tables
    // unchanged, with a log line when the data is damaged.
    [[nodiscard]] bool loadFromArchive(ArchiveMemory& archive);
    // Writes both tables to an archive in writing mode.
    [[nodiscard]] bool saveToArchive(ArchiveMemory& archive);
    // Reads a file of this format and keeps only its file table (in out).
    [[nodiscard]] static bool loadPreresFile(ResourceList& out, const Path& path);

    // Index of the first map record with the id, or InvalidMap.
    u32 findMap(StringID mapId) const;

    // Empties both tables.
    void clear();

    u32 getMapCount() const { return m_maps.size(); }
    u32 getDependencyCount() const { return m_files.size(); }

    MapList& getMaps() { return m_maps; }
    const MapList& getMaps() const { return m_maps; }
    ResourceList& getFiles() { return m_files; }
    const ResourceList& getFiles() const { return m_files; }

    // Vector forms: u32 count, then the elements. Reading checks the count
    // against the bytes left (each element takes at least minElementSize).
    [[nodiscard]] static bool serializeMaps(ArchiveMemory& archive, MapList& maps);
    [[nodiscard]] static bool serializeFiles(ArchiveMemory& archive, ResourceList& files);
    [[nodiscard]] static bool serializeIndices(ArchiveMemory& archive, vector<u32, MemoryId::mId_Vector>& indices);

private:
    MapList m_maps;
    ResourceList m_files;
};
} // namespace ZOR
