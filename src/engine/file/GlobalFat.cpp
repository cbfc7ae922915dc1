#include "engine/file/GlobalFat.h"

#include "core/archive/ArchiveCount.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"

#include <cstring>

namespace ZOR
{
namespace
{
// A name stored as the full text of a path.
void pathText(const Path& path, String8& text)
{
    if (path.isEmpty())
    {
        text.clear();
        return;
    }
    path.toString8(text);
}
} // namespace

bool GlobalFat::load(const Path& path)
{
    hwFile file;
    if (!file.open(path, File::Mode_Read, 0))
    {
        ZOR_LOG_ERROR("global file table %s cannot be opened", path.getBasename());
        return false;
    }
    const u64 length = file.getLength();
    if (length > 0x7FFFFFFFu)
    {
        ZOR_LOG_ERROR("global file table %s is too large (%llu bytes)", path.getBasename(),
                      static_cast<unsigned long long>(length));
        return false;
    }
    ArchiveMemory archive;
    if (length != 0)
    {
        if (!archive.reserve(static_cast<i32>(length)))
            return false;
        u8* bytes = static_cast<u8*>(Memory::malloc(static_cast<uPtr>(length)));
        if (!bytes)
            return false;
        const bool read = file.read(bytes, static_cast<u32>(length));
        if (read)
            archive.serializeInternalWrite(bytes, static_cast<i32>(length));
        Memory::free(bytes);
        if (!read)
        {
            ZOR_LOG_ERROR("global file table %s cannot be read", path.getBasename());
            return false;
        }
    }
    file.close();
    archive.rewindForReading();
    if (!serialize(archive))
    {
        ZOR_LOG_ERROR("global file table %s is malformed", path.getBasename());
        return false;
    }
    return true;
}

bool GlobalFat::serialize(ArchiveMemory& archive)
{
    if (!archive.isReading())
        return true;
    // A first load reads in place (the caller discards the table when it
    // fails).
    if (m_bundleNames.size() == 0 && m_fileBundles.size() == 0)
        return readTable(archive);
    // Appended (downloaded) tables are outside data: read into a copy so that
    // a malformed one leaves the table in use as it was.
    GlobalFat staged;
    if (!staged.m_bundleNames.assign(m_bundleNames) || !staged.m_fileBundles.assign(m_fileBundles))
    {
        archive.setFailed("global file table: no memory to append a table");
        return false;
    }
    if (!staged.readTable(archive))
        return false;
    if (!m_bundleNames.assign(staged.m_bundleNames) || !m_fileBundles.assign(staged.m_fileBundles))
    {
        archive.setFailed("global file table: no memory to append a table");
        return false;
    }
    return true;
}

bool GlobalFat::readTable(ArchiveMemory& archive)
{
    const u32 namesBefore = m_bundleNames.size();
    // Each bundle takes at least 5 bytes (its id and an empty name).
    const u32 bundleCount = readRecordCount(archive, 5, "global file table", "bundles");
    if (archive.hasFailed())
        return false;
    for (u32 i = 0; i < bundleCount; ++i)
    {
        u8 id = 0;
        archive.serialize(id);
        u32 length = 0;
        archive.serialize(length);
        if (archive.hasFailed() || length > static_cast<u32>(archive.getBytesLeft()))
        {
            archive.setFailed("global file table: bundle name of %u bytes runs past the table", length);
            return false;
        }
        String8 name;
        if (length != 0)
            name.setText(reinterpret_cast<const char*>(archive.getData() + archive.getPosition()), length);
        archive.setPosition(archive.getPosition() + static_cast<i32>(length));
        m_bundleNames[static_cast<u8>(id + namesBefore)] = name;
    }

    // Each file takes at least 8 bytes (its id and an empty list).
    const u32 fileCount = readRecordCount(archive, 8, "global file table", "files");
    if (archive.hasFailed())
        return false;
    for (u32 i = 0; i < fileCount; ++i)
    {
        u32 pathId = 0;
        archive.serialize(pathId);
        u32 idCount = 0;
        archive.serialize(idCount);
        if (archive.hasFailed() || idCount > static_cast<u32>(archive.getBytesLeft()))
        {
            archive.setFailed("global file table: list of %u bundles runs past the table", idCount);
            return false;
        }
        BundleIds& ids = m_fileBundles[StringID(pathId)];
        if (!ids.resize(idCount))
        {
            archive.setFailed("global file table: no memory for %u bundle ids", idCount);
            return false;
        }
        for (u32 k = 0; k < idCount; ++k)
            archive.serialize(ids[k]);
    }
    return archive.isValid();
}

u8 GlobalFat::getBundleId(const Path& path) const
{
    String8 text;
    pathText(path, text);
    for (BundleNames::const_iterator it = m_bundleNames.begin(); it != m_bundleNames.end(); ++it)
    {
        const String8& name = it->second;
        if (name.getLen() == text.getLen() &&
            (text.getLen() == 0 || std::memcmp(name.cStr(), text.cStr(), text.getLen()) == 0))
            return it->first;
    }
    return NoBundle;
}

u8 GlobalFat::getUnusedBundleId() const
{
    u32 id = m_bundleNames.size() & 0xFFu;
    if (id == NoBundle)
        return NoBundle;
    while (m_bundleNames.find(static_cast<u8>(id)) != m_bundleNames.end())
    {
        ++id;
        if (id >= NoBundle)
            return NoBundle;
    }
    return static_cast<u8>(id);
}

u8 GlobalFat::registerBundle(const Path& path)
{
    const u8 existing = getBundleId(path);
    if (existing != NoBundle)
        return existing;
    const u8 id = getUnusedBundleId();
    if (id == NoBundle)
        return NoBundle;
    String8 text;
    pathText(path, text);
    m_bundleNames[id] = text;
    return id;
}

bool GlobalFat::appendBundle(const Path& name, BundleFile* bundle)
{
    if (!bundle || !bundle->getHeader())
        return false;
    const u8 id = registerBundle(name);
    if (id == NoBundle)
        return false;
    const SharableBundleHeader::FileMap& files = bundle->getHeader()->getMap();
    for (SharableBundleHeader::FileMap::const_iterator it = files.begin(); it != files.end(); ++it)
    {
        FileBundles::iterator found = m_fileBundles.find(it->first);
        if (found == m_fileBundles.end())
        {
            BundleIds ids;
            ids.push_back(id);
            m_fileBundles.insert(it->first, ids);
            continue;
        }
        BundleIds& ids = found->second;
        bool listed = false;
        for (u32 k = 0; k < ids.size() && !listed; ++k)
            listed = ids[k] == id;
        // The bundle added last is preferred.
        if (!listed)
            ids.insert(ids.begin(), id);
    }
    return true;
}

Path GlobalFat::findBundleContaining(const Path& path) const
{
    FileBundles::const_iterator found = m_fileBundles.find(path.getStringID());
    if (found == m_fileBundles.end())
        return Path();
    const BundleIds& ids = found->second;
    for (u32 k = 0; k < ids.size(); ++k)
    {
        BundleNames::const_iterator name = m_bundleNames.find(ids[k]);
        if (name == m_bundleNames.end())
            continue;
        if (name->second.getLen() == 0)
            return Path();
        return Path(name->second);
    }
    return Path();
}
} // namespace ZOR
