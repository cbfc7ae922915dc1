#include "engine/file/BundleFile.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "engine/compression/Compress.h"
#include "engine/file/BundleHeader.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"

#include <cstring>

namespace ZOR
{
namespace
{
// Every read of bundle bytes runs under the file manager's file-access lock
// (when there is a file manager and it has one).
class FileAccessLock
{
public:
    FileAccessLock()
    {
        FileManager* manager = FileManager::getptr();
        m_mutex = manager ? manager->getCSLockFileAccess() : nullptr;
        if (m_mutex)
            m_mutex->lock();
    }
    ~FileAccessLock()
    {
        if (m_mutex)
            m_mutex->unlock();
    }
    FileAccessLock(const FileAccessLock&) = delete;
    FileAccessLock& operator=(const FileAccessLock&) = delete;

private:
    Mutex* m_mutex = nullptr;
};

constexpr u32 MaxInflateRatio = 1032;

void deleteFile(File* file)
{
    if (!file)
        return;
    FileManager* manager = FileManager::getptr();
    if (manager)
        manager->closeFile(file);
    else
        delete file;
}
} // namespace

// ---------------------------------------------------------------------------
// BundleCache

BundleCache::BundleCache(File* file) : m_file(file)
{
    m_buffer = static_cast<u8*>(Memory::mallocCategory(m_size, MemoryId::mId_File));
}

BundleCache::~BundleCache()
{
    Memory::free(m_buffer);
}

u32 BundleCache::read(void* destination, u32 length)
{
    if (!destination || length == 0 || !m_buffer)
        return 0;
    u8* out = static_cast<u8*>(destination);
    u32 copied = 0;
    while (copied < length)
    {
        if (m_position == m_end)
        {
            const u32 at = static_cast<u32>(m_end & (m_size - 1));
            u32 got = 0;
            if (!m_file->read(m_buffer + at, m_size - at, &got) && got == 0)
                return ReadFailed;
            if (got == 0)
                return copied;
            m_end += got;
        }
        const u32 held = static_cast<u32>(m_end - m_position);
        const u32 step = (length - copied) < held ? (length - copied) : held;
        std::memcpy(out + copied, m_buffer + (m_position & (m_size - 1)), step);
        m_position += step;
        copied += step;
    }
    return copied;
}

// ---------------------------------------------------------------------------
// BundleFile

BundleFile::BundleFile() = default;

BundleFile::~BundleFile()
{
    closeFile();
}

void BundleFile::closeFile()
{
    delete m_cache;
    m_cache = nullptr;
    if (m_file)
    {
        m_file->close();
        deleteFile(m_file);
        m_file = nullptr;
    }
}

bool BundleFile::openBundle(const Path& path, u32 type, SharableBundleHeader* header, bool readHeader, u32& buildNumber,
                            File* openedFile)
{
    FileAccessLock lock;
    m_path = path;
    m_type = type;
    m_problemPart.clear();
    if (!header)
    {
        deleteFile(openedFile);
        return false;
    }

    if (type == BundleType_Memory)
    {
        File* disk = openedFile;
        if (!disk)
        {
            hwFile* platform = new (MemoryId::mId_File) hwFile();
            if (!platform || !platform->open(path, File::Mode_Read, 0))
            {
                delete platform;
                ZOR_LOG_ERROR("bundle %s cannot be opened", path.getBasename());
                return false;
            }
            disk = platform;
        }
        const u64 size = disk->getLength();
        FileMemoryShared* memory = size <= 0xFFFFFFFFu ? new (MemoryId::mId_File) FileMemoryShared(size) : nullptr;
        const bool read = memory && memory->getLength() == size &&
                          (size == 0 || disk->read(memory->getData(), static_cast<u32>(size)));
        disk->close();
        deleteFile(disk);
        if (!read)
        {
            delete memory;
            ZOR_LOG_ERROR("bundle %s cannot be read into memory", path.getBasename());
            return false;
        }
        m_file = memory;
        header->inMemory = 1;
    }
    else if (openedFile)
    {
        m_file = openedFile;
    }
    else
    {
        hwFile* platform = new (MemoryId::mId_File) hwFile();
        if (!platform || !platform->open(path, File::Mode_Read, 0))
        {
            delete platform;
            ZOR_LOG_ERROR("bundle %s cannot be opened", path.getBasename());
            return false;
        }
        m_file = platform;
    }

    m_globalPosition = m_manager ? m_manager->registerGlobalPositionBundle(path) : 0;
    m_header = header;
    m_length = m_file->getLength();

    if (readHeader && !readHeaderTables(header))
    {
        closeFile();
        m_header = nullptr;
        return false;
    }

    m_baseOffset = header->baseOffset;
    m_filePosition = m_file->seek(static_cast<i64>(m_baseOffset), 0);
    m_engineSignature = header->engineSignature;
    buildNumber = header->dataBuildNumber;

    m_cache = new (MemoryId::mId_File) BundleCache(m_file);
    if (!m_cache || !m_cache->isValid())
    {
        ZOR_LOG_ERROR("bundle %s: no memory for its read cache", path.getBasename());
        closeFile();
        m_header = nullptr;
        return false;
    }
    m_cache->reset(m_baseOffset);
    return true;
}

bool BundleFile::readHeaderTables(SharableBundleHeader* header)
{
    u8 bootBytes[BundleBootHeader::Size];
    m_file->seek(0, 0);
    m_problemPart = "boot header";
    if (m_length < BundleBootHeader::Size || !m_file->read(bootBytes, BundleBootHeader::Size))
    {
        ZOR_LOG_ERROR("bundle %s: boot header cannot be read", m_path.getBasename());
        return false;
    }
    BundleBootHeader boot;
    {
        ArchiveMemory archive(bootBytes, static_cast<i32>(BundleBootHeader::Size));
        if (!boot.serialize(archive))
        {
            ZOR_LOG_ERROR("bundle %s: boot header cannot be decoded", m_path.getBasename());
            return false;
        }
    }
    if (boot.magic != BundleBootHeader::Magic)
    {
        ZOR_LOG_ERROR("bundle %s: wrong magic 0x%08X", m_path.getBasename(), boot.magic);
        return false;
    }
    if (boot.baseOffset < BundleBootHeader::Size || boot.baseOffset > m_length)
    {
        ZOR_LOG_ERROR("bundle %s: data area at %u outside the file of %llu bytes", m_path.getBasename(),
                      boot.baseOffset, static_cast<unsigned long long>(m_length));
        return false;
    }

    m_problemPart = "file table";
    FilePackMaster table;
    const u32 tableSize = boot.baseOffset - BundleBootHeader::Size;
    if (tableSize > 0x7FFFFFFFu)
        return false;
    ArchiveMemory archive;
    if (tableSize != 0)
    {
        if (!archive.reserve(static_cast<i32>(tableSize)))
            return false;
        u8* bytes = static_cast<u8*>(Memory::mallocCategory(tableSize, MemoryId::mId_File));
        if (!bytes)
            return false;
        const bool read = m_file->read(bytes, tableSize);
        if (read)
            archive.serializeInternalWrite(bytes, static_cast<i32>(tableSize));
        Memory::free(bytes);
        if (!read)
        {
            ZOR_LOG_ERROR("bundle %s: file table cannot be read", m_path.getBasename());
            return false;
        }
        archive.rewindForReading();
        if (!table.serialize(archive))
        {
            ZOR_LOG_ERROR("bundle %s: file table is malformed", m_path.getBasename());
            return false;
        }
    }

    // Outside data: every file's stored bytes must lie inside the bundle.
    const u64 dataSize = m_length - boot.baseOffset;
    const FilePackMaster::FileMap& files = table.getFiles();
    for (FilePackMaster::FileMap::const_iterator it = files.begin(); it != files.end(); ++it)
    {
        const FileHeaderRuntime& record = it->second;
        const u64 offset = record.getFirstOffset();
        const u64 stored = record.getStoredSize();
        if (offset > dataSize || stored > dataSize - offset)
        {
            m_problemPart = String8("entry ") + it->first.getBasename();
            ZOR_LOG_ERROR("bundle %s: entry %s at %llu (%llu bytes) runs past the data area of %llu bytes",
                          m_path.getBasename(), it->first.getBasename(), static_cast<unsigned long long>(offset),
                          static_cast<unsigned long long>(stored), static_cast<unsigned long long>(dataSize));
            return false;
        }
        // Deflate gives at most 1032 bytes per stored byte: a larger content
        // size cannot come from the stream and would only size a huge buffer.
        if (record.compressedSize != 0 && record.size / MaxInflateRatio > record.compressedSize)
        {
            m_problemPart = String8("entry ") + it->first.getBasename();
            ZOR_LOG_ERROR("bundle %s: entry %s claims %u bytes from a %u-byte stream", m_path.getBasename(),
                          it->first.getBasename(), record.size, record.compressedSize);
            return false;
        }
    }

    m_problemPart.clear();
    header->build(table);
    header->baseOffset = boot.baseOffset;
    header->dataBuildNumber = boot.dataBuildNumber;
    header->engineSignature = boot.engineSignature;
    return true;
}

Filepack* BundleFile::fileOpen(const Path& path, u32 mode)
{
    if (!m_header || !m_file)
        return nullptr;
    const FileHeaderRuntime* record = m_header->getHeaderRuntime(path);
    if (!record)
        return nullptr;
    Filepack* file = new (MemoryId::mId_File)
        Filepack(this, m_baseOffset + record->getFirstOffset(), record->size, record->compressedSize, path);
    if (!file)
        return nullptr;
    if (record->compressedSize != 0 && !file->readFileToBuffer(mode))
    {
        delete file;
        return nullptr;
    }
    return file;
}

bool BundleFile::fileRead(u64 offset, void* destination, u32 length, u32& count)
{
    FileAccessLock lock;
    count = 0;
    if (!m_file)
        return false;
    if (!m_cache)
    {
        if (offset != m_filePosition)
            m_filePosition = m_file->seek(static_cast<i64>(offset), 0);
        u32 got = 0;
        const bool ok = length == 0 || m_file->read(destination, length, &got);
        m_filePosition += got;
        count = got;
        return ok;
    }

    if (offset != m_cache->getPosition())
    {
        if (offset < m_cache->getPosition() || offset > m_cache->getEnd())
        {
            m_cache->reset(offset);
            m_filePosition = m_file->seek(static_cast<i64>(offset), 0);
        }
        else
        {
            m_cache->setPosition(offset);
            if (offset == m_cache->getEnd())
                m_filePosition = m_file->seek(static_cast<i64>(offset), 0);
        }
    }

    if (length > BundleCache::CacheSize)
    {
        // Drain what the cache holds, then read the rest directly.
        const u64 heldBytes = m_cache->getEnd() - m_cache->getPosition();
        const u32 held = heldBytes < length ? static_cast<u32>(heldBytes) : length;
        u32 first = held != 0 ? m_cache->read(destination, held) : 0;
        if (first == BundleCache::ReadFailed)
            first = 0;
        if (first == length)
        {
            count = first;
            return true;
        }
        u32 got = 0;
        const bool ok = m_file->read(static_cast<u8*>(destination) + first, length - first, &got);
        m_filePosition = m_cache->getEnd() + got;
        m_cache->reset(m_filePosition);
        count = first + got;
        return ok;
    }

    const u32 got = m_cache->read(destination, length);
    m_filePosition = m_cache->getEnd();
    if (got == BundleCache::ReadFailed)
    {
        ZOR_LOG_ERROR("bundle %s: read of %u bytes at %llu failed", m_path.getBasename(), length,
                      static_cast<unsigned long long>(offset));
        // The file's position is unknown now: start over at the next read.
        m_cache->reset(m_cache->getEnd());
        m_filePosition = m_file->seek(static_cast<i64>(m_cache->getEnd()), 0);
        return false;
    }
    count = got;
    return length == 0 || got != 0;
}

void BundleFile::noteDamagedEntry(const Path& entry)
{
    if (m_manager)
        m_manager->noteDamagedEntry(m_path, entry, m_priority);
}

bool BundleFile::fileExists(const Path& path) const
{
    return m_header && m_header->fileExists(path);
}

u32 BundleFile::fileGetSize(const Path& path) const
{
    return m_header ? m_header->fileGetSize(path) : 0;
}

u32 BundleFile::fileGetCompressedSize(const Path& path) const
{
    return m_header ? m_header->fileGetCompressedSize(path) : 0xFFFFFFFFu;
}

u64 BundleFile::fileGetLastTimeWriteAccess(const Path& path) const
{
    return m_header ? m_header->fileGetLastTimeWriteAccess(path) : 0;
}

bool BundleFile::fileGetPosition(const Path& path, FilesPosition* position) const
{
    if (!position)
        return false;
    position->globalPosition = m_globalPosition;
    const FileHeaderRuntime* record = m_header ? m_header->getHeaderRuntime(path) : nullptr;
    if (!record)
    {
        position->offset = FilesPosition::UnknownOffset;
        return false;
    }
    position->offset = m_baseOffset + record->getFirstOffset();
    position->compressed = record->compressedSize != 0;
    position->size = position->compressed ? record->compressedSize : record->size;
    return true;
}

void BundleFile::TrackReference(Filepack* file)
{
    ScopeLock<Mutex> lock(m_trackLock);
    m_openFiles.push_back(file);
}

bool BundleFile::takeDeletion()
{
    if (!m_toDelete || m_deleting || m_openFiles.size() != 0)
        return false;
    m_deleting = true;
    return true;
}

void BundleFile::deleteSelf()
{
    // Outside the tracking lock: the handle (and its lock) goes away here.
    if (m_manager)
        m_manager->deleteBundle(this);
    else
        delete this;
}

void BundleFile::UntrackReference(Filepack* file)
{
    bool deleteNow = false;
    {
        ScopeLock<Mutex> lock(m_trackLock);
        // From the most recent: a file read and closed at once is found
        // first, however many files of a loading batch wait open.
        for (u32 i = m_openFiles.size(); i-- > 0;)
        {
            if (m_openFiles[i] == file)
            {
                m_openFiles.erase(m_openFiles.begin() + i);
                break;
            }
        }
        deleteNow = takeDeletion();
    }
    if (deleteNow)
        deleteSelf();
}

void BundleFile::checkNeedDeletion()
{
    bool deleteNow = false;
    {
        ScopeLock<Mutex> lock(m_trackLock);
        deleteNow = takeDeletion();
    }
    if (deleteNow)
        deleteSelf();
}

bool BundleFile::flagForDeletion()
{
    ScopeLock<Mutex> lock(m_trackLock);
    m_toDelete = true;
    return takeDeletion();
}

void BundleFile::requestDeletion()
{
    if (flagForDeletion())
        deleteSelf();
}

// ---------------------------------------------------------------------------
// Filepack

Filepack::Filepack(BundleFile* bundle, u64 absoluteOffset, u32 size, u32 compressedSize, const Path& path)
    : m_compressedSize(compressedSize), m_length(size), m_absoluteOffset(absoluteOffset), m_bundle(bundle), m_path(path)
{
    if (m_bundle)
        m_bundle->TrackReference(this);
}

Filepack::~Filepack()
{
    Memory::free(m_buffer);
    m_buffer = nullptr;
    BundleFile* bundle = m_bundle;
    m_bundle = nullptr;
    if (bundle)
        bundle->UntrackReference(this);
}

bool Filepack::read(void* destination, u32 length, u32* count)
{
    FileAccessLock lock;
    if (count)
        *count = 0;
    if (m_contentTaken)
        return length == 0;
    // Never past the content (or the bytes held).
    const u64 end = m_buffer ? m_bufferSize : m_length;
    const u64 left = m_position < end ? end - m_position : 0;
    if (length > left)
        length = static_cast<u32>(left);
    if (length == 0)
        return true;
    if (!destination)
        return false;

    u32 got = 0;
    bool ok = true;
    if (m_buffer)
    {
        std::memcpy(destination, m_buffer + m_position, length);
        got = length;
    }
    else if (m_bundle)
    {
        ok = m_bundle->fileRead(m_absoluteOffset + m_position, destination, length, got) && got == length;
    }
    else
    {
        ok = false;
    }
    m_position += got;
    if (count)
        *count = got;
    return ok;
}

bool Filepack::read(void* destination, u32 length)
{
    u32 got = 0;
    return read(destination, length, &got) && got == length;
}

bool Filepack::readFileToBuffer(u32 mode)
{
    if (m_contentTaken)
    {
        ZOR_LOG_ERROR("%s: its content was handed over already", m_path.getBasename());
        return false;
    }
    if (!m_buffer)
    {
        FileAccessLock lock;
        const u32 stored = m_compressedSize != 0 ? m_compressedSize : m_length;
        // One byte at least, so that an empty file still has its buffer.
        u8* buffer = static_cast<u8*>(Memory::mallocCategory(stored != 0 ? stored : 1, MemoryId::mId_File));
        if (!buffer)
        {
            ZOR_LOG_ERROR("%s: no memory for its %u bytes", m_path.getBasename(), stored);
            return false;
        }
        u32 got = 0;
        const bool ok =
            stored == 0 || (m_bundle && m_bundle->fileRead(m_absoluteOffset, buffer, stored, got) && got == stored);
        if (!ok)
        {
            ZOR_LOG_ERROR("%s: read %u of its %u stored bytes", m_path.getBasename(), got, stored);
            Memory::free(buffer);
            if (m_bundle)
                m_bundle->noteDamagedEntry(m_path);
            return false;
        }
        m_buffer = buffer;
        m_bufferSize = stored;
        m_position = got;
    }
    if (mode == FilepackMode_Content && m_compressedSize != 0)
    {
        if (!uncompress())
            return false;
        seek(0, 0);
    }
    return true;
}

bool Filepack::uncompress()
{
    if (!m_buffer || m_compressedSize == 0)
        return m_buffer != nullptr;
    u8* content = static_cast<u8*>(Memory::mallocCategory(m_length != 0 ? m_length : 1, MemoryId::mId_File));
    if (!content)
    {
        ZOR_LOG_ERROR("%s: no memory to inflate %u bytes", m_path.getBasename(), m_length);
        return false;
    }
    const u32 produced = Compress::uncompressBuffer(content, m_length, m_buffer, m_compressedSize);
    // A stream that does not give exactly the content size is a failure: the
    // file keeps its stored bytes and is not taken for inflated.
    const bool complete = produced == m_length && (m_length != 0 || produced == 0);
    if (!complete || (m_length == 0 && produced != 0))
    {
        ZOR_LOG_ERROR("%s: inflated %u of its %u bytes", m_path.getBasename(), produced, m_length);
        Memory::free(content);
        if (m_bundle)
            m_bundle->noteDamagedEntry(m_path);
        return false;
    }
    Memory::free(m_buffer);
    m_buffer = content;
    m_bufferSize = m_length;
    m_compressedSize = 0;
    return true;
}

bool Filepack::fullReadInArchive(ArchiveMemory& archive)
{
    if (m_contentTaken)
    {
        ZOR_LOG_ERROR("%s: its content was handed over already", m_path.getBasename());
        return false;
    }
    if (m_compressedSize != 0 && !readFileToBuffer(FilepackMode_Content))
        return false;
    archive.clear();
    if (m_length > 0x7FFFFFFFu)
    {
        ZOR_LOG_ERROR("%s: %u bytes do not fit in an archive", m_path.getBasename(), m_length);
        return false;
    }
    if (m_length != 0)
    {
        u32 size = 0;
        if (u8* content = takeContent(size))
        {
            // The archive takes the block over: no second copy of the file.
            archive.adoptBuffer(content, static_cast<i32>(size));
        }
        else
        {
            // Read straight into a block the archive then takes over.
            u8* bytes = static_cast<u8*>(Memory::mallocCategory(m_length, MemoryId::mId_File));
            if (!bytes)
            {
                ZOR_LOG_ERROR("%s: no memory for its %u bytes", m_path.getBasename(), m_length);
                return false;
            }
            seek(0, 0);
            if (!read(bytes, m_length))
            {
                Memory::free(bytes);
                return false;
            }
            archive.adoptBuffer(bytes, static_cast<i32>(m_length));
        }
    }
    archive.rewindForReading();
    return true;
}

u8* Filepack::takeContent(u32& size)
{
    size = 0;
    if (!m_buffer || m_compressedSize != 0 || m_bufferSize != m_length)
        return nullptr;
    u8* content = m_buffer;
    size = m_length;
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_position = m_length;
    // The bundle holds the stored bytes, which an inflated file no longer
    // tells apart from its content: nothing may be read again.
    m_contentTaken = true;
    return content;
}

u64 Filepack::seek(i64 offset, u16 origin)
{
    if (origin == 0)
        m_position = static_cast<u64>(offset);
    else if (origin == 1)
        m_position = static_cast<u64>(static_cast<i64>(m_position) + offset);
    return m_position;
}
} // namespace ZOR
