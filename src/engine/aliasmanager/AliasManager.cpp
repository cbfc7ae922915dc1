#include "engine/aliasmanager/AliasManager.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/File.h"
#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/file/FileManager.h"

namespace ZOR
{
namespace
{
// Version of the alias file being read: 1 until a file gives its own. Slots
// carry their number unless it is 0.
u32 s_aliasFileVersion = 1;

} // namespace

bool aliasSlot::serialize(ArchiveMemory& archive)
{
    bool ok = m_text.serialize(archive);
    ok = ok && m_path.serialize(archive);
    if (s_aliasFileVersion != 0)
        archive.serialize(m_number);
    return ok && !archive.hasFailed();
}

u32 aliasContainer::getFileVersion()
{
    return s_aliasFileVersion;
}

bool aliasContainer::serialize(ArchiveMemory& archive)
{
    if (!archive.isReading())
    {
        s_aliasFileVersion = FileVersion;
        u32 version = FileVersion;
        archive.serialize(version);
        u32 count = m_aliases.size();
        archive.serialize(count);
        for (auto it = m_aliases.begin(); it != m_aliases.end(); ++it)
        {
            if (!const_cast<String8&>((*it).first).serialize(archive) || !(*it).second.serialize(archive))
                return false;
        }
        return !archive.hasFailed();
    }

    s_aliasFileVersion = 1;
    u32 version = 0;
    archive.serialize(version);
    s_aliasFileVersion = version;
    u32 count = 0;
    archive.serialize(count);
    m_aliases.clear();
    if (archive.hasFailed())
    {
        ZOR_LOG_ERROR("alias table: the data is too short for its header");
        return false;
    }
    // Every entry takes at least MinEntryBytes (4 more with its number): a
    // count the data cannot hold is damage.
    const u32 entryBytes = MinEntryBytes + (version != 0 ? 4u : 0u);
    count = checkRecordCount(archive, count, entryBytes, "alias table", "entries");
    if (archive.hasFailed())
        return false;
    for (u32 i = 0; i < count; ++i)
    {
        String8 name;
        aliasSlot slot;
        if (!name.serialize(archive) || !slot.serialize(archive))
        {
            ZOR_LOG_ERROR("alias table: entry %u of %u is damaged", i, count);
            m_aliases.clear();
            return false;
        }
        // A name given twice keeps its later slot.
        m_aliases[name] = slot;
    }
    return true;
}

bool aliasContainer::load(const Path& path)
{
    m_aliases.clear();
    File* file = openFileForReading(path);
    if (!file)
        return false;

    const u64 length = file->getLength();
    u8* buffer = nullptr;
    bool ok = length <= 0x7FFFFFFFu;
    if (ok && length != 0)
    {
        buffer = static_cast<u8*>(Memory::mallocCategory(length, MemoryId::mId_FileBuffer));
        ok = buffer && file->read(buffer, static_cast<u32>(length));
    }
    closeFileForReading(file);
    if (!ok)
    {
        ZOR_LOG_ERROR("alias file: %llu bytes could not be read", static_cast<unsigned long long>(length));
        Memory::free(buffer);
        return false;
    }

    ArchiveMemory archive(buffer, static_cast<i32>(length));
    Memory::free(buffer);
    archive.setReading(true);
    return serialize(archive);
}

const Path& aliasContainer::getPath(const String8& alias) const
{
    String8 key = alias;
    key.toLower();
    auto it = m_aliases.find(key);
    return it != m_aliases.end() ? (*it).second.m_path : Path::EmptyPath;
}

void AliasManager::loadDefault()
{
    m_aliasFile = Path(DefaultAliasFile);
    // The alias file is optional: without it the table stays empty, and a
    // damaged one is reported by the load itself.
    static_cast<void>(m_container.load(m_aliasFile));
}
} // namespace ZOR
