#include "engine/file/BundleHeader.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/log/Log.h"

namespace ZOR
{
namespace
{
// Booleans of the boot header take a whole u32 (writers store 1).
void serializeFlag(ArchiveMemory& archive, bool& flag)
{
    u32 word = flag ? 1u : 0u;
    archive.serialize(word);
    if (archive.isReading())
        flag = word != 0;
}

// Smallest stored entry of the file table: a record with one offset and a
// path with empty texts.
constexpr u32 MinTableEntrySize = FileHeaderRuntime::FixedSize + 8 + 16;
} // namespace

bool BundleBootHeader::serialize(ArchiveMemory& archive)
{
    archive.serialize(magic);
    archive.serialize(headerWord1);
    archive.serialize(headerWord2);
    archive.serialize(baseOffset);
    archive.serialize(headerWord4);
    serializeFlag(archive, headerFlag1);
    serializeFlag(archive, headerFlag2);
    serializeFlag(archive, headerFlag3);
    serializeFlag(archive, headerFlag4);
    archive.serialize(dataBuildNumber);
    archive.serialize(engineSignature);
    archive.serialize(headerWord11);
    archive.serialize(headerWord12);
    archive.serialize(headerWord13);
    return archive.isValid();
}

bool FileHeaderRuntime::serialize(ArchiveMemory& archive)
{
    if (!archive.isReading())
        offsetCount = offsets.size();
    archive.serialize(offsetCount);
    archive.serialize(size);
    archive.serialize(compressedSize);
    archive.serialize(lastWriteTime);
    if (archive.isReading())
    {
        if (archive.hasFailed())
            return false;
        if (offsetCount == 0)
        {
            archive.setFailed("bundle file record: a record without offsets");
            return false;
        }
        // The offsets follow the sizes and the write time.
        checkRecordCount(archive, offsetCount, 8, "bundle file record", "offsets");
        if (archive.hasFailed())
            return false;
        if (!offsets.resize(offsetCount))
        {
            archive.setFailed("bundle file record: no memory for %u offsets", offsetCount);
            return false;
        }
    }
    for (u32 i = 0; i < offsetCount; ++i)
        archive.serialize(offsets[i]);
    return archive.isValid();
}

bool FilePackMaster::serialize(ArchiveMemory& archive)
{
    if (!archive.isReading())
    {
        u32 count = m_files.size();
        archive.serialize(count);
        for (FileMap::iterator it = m_files.begin(); it != m_files.end(); ++it)
        {
            Path path = it->first;
            if (!it->second.serialize(archive) || !path.serialize(archive))
                return false;
        }
        return archive.isValid();
    }

    const u32 count = readRecordCount(archive, MinTableEntrySize, "bundle file table", "files");
    if (archive.hasFailed())
        return false;
    for (u32 i = 0; i < count; ++i)
    {
        FileHeaderRuntime record;
        if (!record.serialize(archive))
            return false;
        Path path;
        if (!path.serialize(archive))
        {
            archive.setFailed("bundle file table: invalid path of entry %u", i);
            return false;
        }
        // A path listed again keeps its last record.
        FileHeaderRuntime& stored = m_files[path];
        stored = record;
    }
    return archive.isValid();
}

void SharableBundleHeader::build(const FilePackMaster& table)
{
    const FilePackMaster::FileMap& files = table.getFiles();
    for (FilePackMaster::FileMap::const_iterator it = files.begin(); it != files.end(); ++it)
        m_map[it->first.getStringID()] = it->second;
}

void SharableBundleHeader::getFiles(vector<StringID, MemoryId::mId_Vector>& ids) const
{
    ids.clear();
    for (FileMap::const_iterator it = m_map.begin(); it != m_map.end(); ++it)
        ids.push_back(it->first);
}

const FileHeaderRuntime* SharableBundleHeader::getHeaderRuntime(const Path& path) const
{
    FileMap::const_iterator it = m_map.find(path.getStringID());
    return it == m_map.end() ? nullptr : &it->second;
}

u64 SharableBundleHeader::fileGetPosition(const Path& path) const
{
    const FileHeaderRuntime* record = getHeaderRuntime(path);
    return record ? record->getFirstOffset() : 0xFFFFFFFFu;
}

u32 SharableBundleHeader::fileGetCompressedSize(const Path& path) const
{
    const FileHeaderRuntime* record = getHeaderRuntime(path);
    return record ? record->compressedSize : 0xFFFFFFFFu;
}

u32 SharableBundleHeader::fileGetSize(const Path& path) const
{
    const FileHeaderRuntime* record = getHeaderRuntime(path);
    return record ? record->size : 0;
}

u64 SharableBundleHeader::fileGetLastTimeWriteAccess(const Path& path) const
{
    const FileHeaderRuntime* record = getHeaderRuntime(path);
    return record ? record->lastWriteTime : 0;
}
} // namespace ZOR
