#include "adapters/FileManager_ZOR/FileManager_ZOR.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "core/thread/Synchronize.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/singleton/Singletons.h"

#include <cstdio>

namespace ZOR
{
namespace
{
BundleManager* bundleManager()
{
    return Singletons::m_this ? Singletons::m_this->m_bundleManager : nullptr;
}

// The platform file of the path opened with the mode, or null.
hwFile* openPlatformFile(const Path& path, u32 mode)
{
    hwFile* file = new (MemoryId::mId_File) hwFile();
    if (!file)
        return nullptr;
    if (!file->open(path, mode, 0))
    {
        delete file;
        return nullptr;
    }
    return file;
}

// True when the text of path begins with prefix.
bool startsWith(const Path& path, const char* prefix, u32 prefixLength)
{
    char text[Path::TextBufferSize];
    path.toBuffer(text);
    for (u32 i = 0; i < prefixLength; ++i)
    {
        if (text[i] != prefix[i])
            return false;
    }
    return true;
}
} // namespace

FileManager_ZOR::FileManager_ZOR()
{
    Synchronize::createEvent(m_prefetchEvent, "ProcessFilePrefetch", false);
    Synchronize::resetEvent(m_prefetchEvent);
    m_caches[Cache_Unlimited].init(0);
    m_caches[Cache_Bounded].init(Cache_BoundedCapacity);
    m_generalLock.init();
    m_exclusiveAccessLock.init();
    m_fileAccessLock.init();
}

FileManager_ZOR::~FileManager_ZOR()
{
    // Deleting cached files releases their bundle handles, which read under
    // the file-access lock: the caches go before the locks.
    for (u32 i = 0; i < CacheCount; ++i)
        m_caches[i].destroy();
    m_generalLock.destroy();
    m_exclusiveAccessLock.destroy();
    m_fileAccessLock.destroy();
    Synchronize::destroyEvent(m_prefetchEvent);
}

bool FileManager_ZOR::loadSecureFat()
{
    BundleManager* bundles = bundleManager();
    return bundles && bundles->loadSecureFat();
}

bool FileManager_ZOR::registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                                     HddCachingPriority cachingPriority)
{
    m_bundlesRegistered.store(true, std::memory_order_release);
    BundleManager* bundles = bundleManager();
    return bundles && bundles->registerBundle(name, type, priority, tag, cachingPriority);
}

bool FileManager_ZOR::unregisterBundle(const Path& name)
{
    BundleManager* bundles = bundleManager();
    return bundles && bundles->unregisterBundle(name);
}

void FileManager_ZOR::unregisterBundleTag(const char* tag)
{
    if (BundleManager* bundles = bundleManager())
        bundles->unregisterBundleTag(tag);
}

bool FileManager_ZOR::isBundleRegistered(const Path& name)
{
    BundleManager* bundles = bundleManager();
    return bundles && bundles->isRegistered(name);
}

Path FileManager_ZOR::getMapBundle(const Path& mapPath)
{
    if (BundleManager* bundles = bundleManager())
    {
        Path name;
        if (bundles->getBundleContaining(FileServer::getPathNameByContext(mapPath), name) && !name.isEmpty())
            return name;
    }
    if (isDownloadContentFile(mapPath))
    {
        Path withoutExtension(mapPath);
        withoutExtension.changeExtension(String8());
        return withoutExtension;
    }
    return Path(mapPath.getBasenameWithoutExtension());
}

bool FileManager_ZOR::fileExists(const Path& path)
{
    if (areBundlesRegistered())
    {
        BundleManager* bundles = bundleManager();
        if (bundles && bundles->fileExists(path))
            return true;
    }
    return hwFile::exists(path);
}

bool FileManager_ZOR::fileExistsOnFat(const Path& path)
{
    if (areBundlesRegistered())
    {
        BundleManager* bundles = bundleManager();
        return bundles && bundles->fileExists(path);
    }
    return hwFile::exists(path);
}

File* FileManager_ZOR::openFile(const Path& path, u32 mode)
{
    if (areBundlesRegistered())
    {
        if (BundleManager* bundles = bundleManager())
        {
            if (Filepack* file = bundles->fileOpen(path, FilepackMode_Content))
                return file;
        }
    }
    return openPlatformFile(path, mode);
}

bool FileManager_ZOR::readFileInArchive(const Path& path, ArchiveMemory& archive)
{
    if (areBundlesRegistered())
    {
        BundleManager* bundles = bundleManager();
        if (Filepack* file = bundles ? bundles->fileOpen(path, FilepackMode_Content) : nullptr)
        {
            const bool read = file->fullReadInArchive(archive);
            closeFile(file);
            return read;
        }
    }
    hwFile* file = openPlatformFile(path, File::Mode_Read);
    if (!file)
        return false;
    const bool read = FileManager::readWholeFile(*file, archive);
    closeFile(file);
    return read;
}

u64 FileManager_ZOR::getLastTimeWriteAccess(const Path& path)
{
    if (areBundlesRegistered())
    {
        if (BundleManager* bundles = bundleManager())
        {
            if (const u64 time = bundles->fileGetLastTimeWriteAccess(path))
                return time;
        }
    }
    return hwFile::getLastTimeWriteAccess(path);
}

void FileManager_ZOR::flushTimeWriteAccess(const Path& path, u64 time)
{
    hwFile::flushTimeWriteAccess(path, time);
}

u64 FileManager_ZOR::getFileSize(const Path& path)
{
    if (areBundlesRegistered())
    {
        BundleManager* bundles = bundleManager();
        return bundles ? bundles->fileGetSize(path) : 0;
    }
    return hwFile::getFileSize(path);
}

bool FileManager_ZOR::deleteFile(const Path& path)
{
    return hwFile::deleteFile(path);
}

bool FileManager_ZOR::isDownloadContentFile(const Path& path)
{
    static constexpr char Folder[] = "dlc/";
    if (startsWith(path, Folder, sizeof(Folder) - 1))
        return true;
    const FileServer* server = FileServer::getptr();
    if (!server || server->getCookedFolder().isEmpty())
        return false;
    char cooked[Path::TextBufferSize + sizeof(Folder)];
    server->getCookedFolder().toBuffer(cooked);
    u32 length = 0;
    while (cooked[length] != 0)
        ++length;
    for (u32 i = 0; i < sizeof(Folder); ++i)
        cooked[length + i] = Folder[i];
    return startsWith(path, cooked, length + sizeof(Folder) - 1);
}

void FileManager_ZOR::takeExclusiveAccess()
{
    m_exclusiveAccessLock.lock();
}

void FileManager_ZOR::releaseExclusiveAccess()
{
    m_exclusiveAccessLock.unlock();
}

void FileManager_ZOR::lockFileAccess()
{
    m_fileAccessLock.lock();
}

void FileManager_ZOR::unlockFileAccess()
{
    m_fileAccessLock.unlock();
}

void FileManager_ZOR::prefetchFile(const Path&)
{
    // No thread waits for the event: signalling it is all a prefetch does.
    ScopeLock<Mutex> lock(m_generalLock);
    ++m_prefetchSignals;
    Synchronize::setEvent(m_prefetchEvent);
}

bool FileManager_ZOR::isFileCompressed(const Path& path)
{
    BundleManager* bundles = bundleManager();
    return bundles && bundles->fileGetCompressedSize(path) != 0;
}

void* FileManager_ZOR::readDownloadedFile(const char* name, u32& size)
{
    size = 0;
    if (!name)
        return nullptr;
    String8 fullPath;
    DeviceFolders::getDocumentsFolder(fullPath);
    fullPath += "/";
    fullPath += name;
    FILE* stream = std::fopen(fullPath.cStr(), "rb");
    if (!stream)
        return nullptr;
    void* bytes = nullptr;
    long length = -1;
    if (std::fseek(stream, 0, SEEK_END) == 0)
        length = std::ftell(stream);
    if (length < 0 || length > 0x7FFFFFFFL || std::fseek(stream, 0, SEEK_SET) != 0)
    {
        ZOR_LOG_ERROR("FileManager: the length of %s cannot be read", name);
    }
    else if (length > 0 && (bytes = Memory::malloc(static_cast<u64>(length))) != nullptr)
    {
        const size_t got = std::fread(bytes, 1, static_cast<size_t>(length), stream);
        if (got != static_cast<size_t>(length))
        {
            ZOR_LOG_ERROR("FileManager: %s ended after %zu of %ld bytes", name, got, length);
            Memory::free(bytes);
            bytes = nullptr;
        }
        else
        {
            size = static_cast<u32>(length);
        }
    }
    std::fclose(stream);
    return bytes;
}

Filepack* FileManager_ZOR::openCachedFile(const Path& path)
{
    for (u32 i = 0; i < CacheCount; ++i)
    {
        if (Filepack* file = m_caches[i].openFile(path))
            return file;
    }
    return nullptr;
}
} // namespace ZOR
