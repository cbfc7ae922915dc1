#include "engine/display/UVAtlasManager.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/string/String8.h"
#include "core/system/Platform.h"
#include "engine/file/FileManager.h"

namespace ZOR
{
UVAtlasManager::UVAtlasManager()
{
    _instance = this;
}

UVAtlasManager::~UVAtlasManager() = default;

void UVAtlasManager::loadDefault()
{
    FileManager* files = FileManager::getptr();
    m_containerMode = !(files && files->isRemote());
    if (m_containerMode)
        load(Path(ContainerPath), false);
}

void UVAtlasManager::load(const Path& path, bool merge)
{
    if (!m_containerMode)
        return;
    ArchiveMemory archive;
    if (!readAtlasFile(FileServer::getPathNameByContext(path), archive))
        return;

    AtlasMap read;
    if (!serialize(archive, read))
    {
        String8 text;
        path.toString8(text);
        ZOR_LOG_ERROR("UV atlas container \"%s\" was refused; atlases unchanged", text.cStr());
        return;
    }
    if (!merge)
        m_atlases.clear();
    for (auto it = read.begin(); it != read.end(); ++it)
    {
        UVAtlas& target = m_atlases[it->first];
        target.m_name = it->second.m_name;
        target.m_uvData = it->second.m_uvData;
        target.m_uvParams = it->second.m_uvParams;
    }
}

const UVAtlas* UVAtlasManager::getAtlas(const Path& texturePath)
{
    const StringID key = texturePath.getStringID();
    if (m_containerMode)
    {
        auto it = m_atlases.find(key);
        return it != m_atlases.end() ? &it->second : nullptr;
    }

    FileManager* files = FileManager::getptr();
    if (!files)
        return nullptr;
    Path atlasPath;
    Path cookedPath;
    getCookedNamePlatform(texturePath, Platform::current(), atlasPath, cookedPath);
    if (!files->fileExists(atlasPath))
        return nullptr;
    if (!files->fileExists(cookedPath) && !files->remoteCook(atlasPath))
        return nullptr;
    UVAtlas atlas;
    if (!atlas.openFile(cookedPath))
        return nullptr;
    UVAtlas& stored = m_atlases[key];
    stored.m_name = atlas.m_name;
    stored.m_uvData = atlas.m_uvData;
    stored.m_uvParams = atlas.m_uvParams;
    return &stored;
}

void UVAtlasManager::getCookedNamePlatform(const Path& texturePath, const Platform& platform, Path& atlasPath,
                                           Path& cookedPath)
{
    String8 text;
    texturePath.getDirectory().toString8(text);
    text += texturePath.getBasenameWithoutExtension();
    text += ".atl";
    atlasPath = Path(text);
    const FileServer* server = FileServer::getptr();
    cookedPath = server ? server->getCookedNamePlatform(atlasPath, platform) : atlasPath;
}

bool UVAtlasManager::serialize(ArchiveMemory& archive, AtlasMap& atlases)
{
    if (!archive.isReading())
    {
        u32 header = 0;
        archive.serialize(header);
        u32 count = atlases.size();
        archive.serialize(count);
        for (auto it = atlases.begin(); it != atlases.end(); ++it)
        {
            u32 id = it->first.getId();
            archive.serialize(id);
            if (!it->second.serialize(archive))
                return false;
        }
        return !archive.hasFailed();
    }

    atlases.clear();
    u32 header = 0;
    archive.serialize(header); // read and ignored
    // Each atlas takes at least its key, the version and two counts.
    constexpr u32 MinAtlasBytes = 4 * 4;
    const u32 count = readRecordCount(archive, MinAtlasBytes, "UV atlas container", "atlases");
    if (archive.hasFailed())
        return false;
    for (u32 i = 0; i < count; ++i)
    {
        u32 id = 0;
        archive.serialize(id);
        UVAtlas atlas;
        const bool accepted = atlas.serialize(archive);
        if (archive.hasFailed())
        {
            // The layout is lost past a truncated record: nothing is kept.
            atlases.clear();
            return false;
        }
        if (!accepted)
        {
            // A refused atlas is left out: its texture is drawn whole.
            ZOR_LOG_ERROR("UV atlas container: atlas %u of texture id 0x%08x refused", i, id);
            continue;
        }
        UVAtlas& stored = atlases[StringID(id)];
        stored.m_uvData = atlas.m_uvData;
        stored.m_uvParams = atlas.m_uvParams;
    }
    return true;
}
} // namespace ZOR
