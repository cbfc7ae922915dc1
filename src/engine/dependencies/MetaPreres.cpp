#include "engine/dependencies/MetaPreres.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/File.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/file/FileManager.h"

namespace ZOR
{
namespace
{
// Smallest archive forms of the records: a map record is a String8 length, an
// id and an index count; a file record is a Path (two lengths, id, flags), a
// type, a size and a position.
constexpr u32 MinMapRecordSize = 4 + 4 + 4;
constexpr u32 MinFileRecordSize = 16 + 4 + 8 + 8;

template <typename Vector, typename Element>
[[nodiscard]] bool serializeVector(ArchiveMemory& archive, Vector& items, u32 elementSize, const char* what,
                                   bool (*one)(ArchiveMemory&, Element&))
{
    if (!archive.isReading())
    {
        u32 count = items.size();
        archive.serialize(count);
        for (Element& item : items)
            if (!one(archive, item))
                return false;
        return archive.isValid();
    }
    const u32 count = readRecordCount(archive, elementSize, "map dependencies", what);
    if (archive.hasFailed())
        return false;
    items.clear();
    if (!items.resize(count))
    {
        archive.setFailed("map dependencies: no memory for %u %s", count, what);
        return false;
    }
    for (Element& item : items)
        if (!one(archive, item))
            return false;
    return archive.isValid();
}

[[nodiscard]] bool serializeMap(ArchiveMemory& archive, MetaPreres::MapInfo& map)
{
    return map.serialize(archive);
}
[[nodiscard]] bool serializeFile(ArchiveMemory& archive, MetaPreres::ResourceInfo& file)
{
    return file.serialize(archive);
}
[[nodiscard]] bool serializeIndex(ArchiveMemory& archive, u32& index)
{
    archive.serialize(index);
    return archive.isValid();
}
} // namespace

bool MetaPreres::MapInfo::serialize(ArchiveMemory& archive)
{
    if (!mapName.serialize(archive))
        return false;
    if (!mapId.serialize(archive))
        return false;
    return serializeIndices(archive, fileIndices);
}

bool MetaPreres::ResourceInfo::serialize(ArchiveMemory& archive)
{
    if (!filePath.serialize(archive))
        return false;
    archive.serialize(fileType);
    archive.serialize(fileSize);
    archive.serialize(filePosition);
    return archive.isValid();
}

bool MetaPreres::serializeMaps(ArchiveMemory& archive, MapList& maps)
{
    return serializeVector<MapList, MapInfo>(archive, maps, MinMapRecordSize, "map records", &serializeMap);
}

bool MetaPreres::serializeFiles(ArchiveMemory& archive, ResourceList& files)
{
    return serializeVector<ResourceList, ResourceInfo>(archive, files, MinFileRecordSize, "file records",
                                                       &serializeFile);
}

bool MetaPreres::serializeIndices(ArchiveMemory& archive, vector<u32, MemoryId::mId_Vector>& indices)
{
    return serializeVector<vector<u32, MemoryId::mId_Vector>, u32>(archive, indices, 4, "file indices",
                                                                   &serializeIndex);
}

bool MetaPreres::loadFromArchive(ArchiveMemory& archive)
{
    MapList maps;
    ResourceList files;
    if (!serializeMaps(archive, maps) || !serializeFiles(archive, files))
    {
        ZOR_LOG_ERROR("map dependencies: damaged data, table left unchanged");
        return false;
    }
    // Every index must name a file record: the preload thread follows them.
    for (const MapInfo& map : maps)
        for (u32 index : map.fileIndices)
            if (index >= files.size())
            {
                ZOR_LOG_ERROR("map dependencies: map \"%s\" names file %u of %u", map.mapName.cStr(), index,
                              files.size());
                return false;
            }
    m_maps.assign(maps);
    m_files.assign(files);
    return true;
}

bool MetaPreres::saveToArchive(ArchiveMemory& archive)
{
    return serializeMaps(archive, m_maps) && serializeFiles(archive, m_files);
}

bool MetaPreres::loadFromFile(const Path& path)
{
    FileManager* files = FileManager::getptr();
    if (!files)
        return false;
    File* file = files->openFile(path, FileManager::OpenMode_Read);
    if (!file)
        return false;
    ArchiveMemory content;
    const bool read = FileManager::readWholeFile(*file, content);
    files->closeFile(file);
    if (!read)
    {
        String8 text;
        path.toString8(text);
        ZOR_LOG_ERROR("map dependencies: \"%s\" could not be read", text.cStr());
        return false;
    }
    return loadFromArchive(content);
}

bool MetaPreres::loadPreresFile(ResourceList& out, const Path& path)
{
    MetaPreres table;
    if (!table.loadFromFile(path))
        return false;
    out.assign(table.m_files);
    return true;
}

u32 MetaPreres::findMap(StringID mapId) const
{
    for (u32 i = 0; i < m_maps.size(); ++i)
        if (m_maps[i].mapId == mapId)
            return i;
    return InvalidMap;
}

void MetaPreres::clear()
{
    m_maps.clear();
    m_files.clear();
}
} // namespace ZOR
