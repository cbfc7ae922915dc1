#include "engine/file/FileManager.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/file/hwFile.h"
#include "core/log/Log.h"
#include "core/memory/Memory.h"
#include "core/string/String8.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
bool lookUpDownloadedCopy(const Path& path, String8& location)
{
    FileManager* manager = FileManager::getptr();
    return manager && manager->prepareDownloadContentFile(path, location);
}

BundleManager* fileBundles()
{
    return Singletons::m_this ? Singletons::m_this->m_bundleManager : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------
// Caches

FileManager::Cache::~Cache()
{
    deleteAll();
}

void FileManager::Cache::init(u64 capacity)
{
    m_mutex.init();
    ScopeLock<Mutex> lock(m_mutex);
    m_capacity = capacity;
}

void FileManager::Cache::destroy()
{
    if (m_mutex.isCreated())
    {
        m_mutex.lock();
        deleteAll();
        m_mutex.unlock();
        m_mutex.destroy();
    }
    else
    {
        deleteAll();
    }
}

u32 FileManager::Cache::chargeOf(Filepack* file)
{
    return file->getCompressedSize() != 0 ? file->getCompressedSize() : static_cast<u32>(file->getLength());
}

void FileManager::Cache::deleteAll()
{
    for (map<StringID, Entry>::iterator it = m_files.begin(); it != m_files.end(); ++it)
    {
        Filepack* file = it->second.file;
        it->second.file = nullptr;
        delete file;
    }
    m_files.clear();
    m_used = 0;
}

bool FileManager::Cache::addFile(const Path& path, Filepack* file)
{
    if (!file)
        return false;
    ScopeLock<Mutex> lock(m_mutex);
    const u32 charge = chargeOf(file);
    const StringID id = path.getStringID();
    map<StringID, Entry>::iterator existing = m_files.find(id);
    // A file already cached under the path is replaced: its charge is given
    // back before the new one is weighed, and the old file is deleted once
    // the new one is in.
    const u64 previousCharge = existing != m_files.end() ? existing->second.charge : 0;
    if (m_capacity != 0 && m_capacity < m_used - previousCharge + charge)
        return false;
    if (existing != m_files.end())
    {
        Filepack* previous = existing->second.file;
        m_used -= previousCharge;
        existing->second.file = file;
        existing->second.charge = charge;
        if (previous != file)
            delete previous;
    }
    else
    {
        Entry entry;
        entry.file = file;
        entry.charge = charge;
        if (!m_files.insert(id, entry).first.m_node)
        {
            ZOR_LOG_ERROR("FileManager cache: no memory to cache %s", path.getBasename());
            return false;
        }
    }
    m_used += charge;
    file->setCached(true);
    file->seek(0, 0);
    return true;
}

bool FileManager::Cache::readFile(const Path& path, u64 size, u32 mode)
{
    {
        ScopeLock<Mutex> lock(m_mutex);
        if (m_files.find(path.getStringID()) != m_files.end())
            return true;
        if (!fits(size))
            return false;
    }
    // The bundles are read outside the cache's lock: opening a file asks the
    // caches for a copy first, and holding one cache's lock while taking the
    // other's would let two readers deadlock.
    BundleManager* bundles = fileBundles();
    Filepack* file = bundles ? bundles->fileOpen(path, mode) : nullptr;
    if (!file)
        return false;
    if (!file->readFileToBuffer(mode))
    {
        ZOR_LOG_ERROR("FileManager cache: %s could not be read", path.getBasename());
        delete file;
        return false;
    }
    // A file the cache refuses has no other owner here: it is deleted, and
    // the answer is false, as for a file that could not be read.
    if (!addFile(path, file))
    {
        delete file;
        return false;
    }
    return true;
}

Filepack* FileManager::Cache::openFile(const Path& path)
{
    ScopeLock<Mutex> lock(m_mutex);
    map<StringID, Entry>::iterator it = m_files.find(path.getStringID());
    if (it == m_files.end())
        return nullptr;
    Filepack* file = it->second.file;
    m_used -= it->second.charge;
    m_files.erase(it);
    if (file)
        file->setCached(false);
    return file;
}

Filepack* FileManager::Cache::findFile(StringID id)
{
    ScopeLock<Mutex> lock(m_mutex);
    map<StringID, Entry>::iterator it = m_files.find(id);
    return it != m_files.end() ? it->second.file : nullptr;
}

bool FileManager::Cache::removeFile(StringID id)
{
    ScopeLock<Mutex> lock(m_mutex);
    map<StringID, Entry>::iterator it = m_files.find(id);
    if (it == m_files.end())
        return false;
    Filepack* file = it->second.file;
    m_used -= it->second.charge;
    m_files.erase(it);
    delete file;
    return true;
}

void FileManager::Cache::clean()
{
    ScopeLock<Mutex> lock(m_mutex);
    deleteAll();
}

u64 FileManager::Cache::getUsed()
{
    ScopeLock<Mutex> lock(m_mutex);
    return m_used;
}

u32 FileManager::Cache::getFileCount()
{
    ScopeLock<Mutex> lock(m_mutex);
    return m_files.size();
}

// ---------------------------------------------------------------------------
// Interface defaults

FileManager::FileManager()
{
    _instance = this;
    hwFile::setDownloadContentLookup(&lookUpDownloadedCopy);
}

FileManager::~FileManager()
{
    // The lookup goes with the last instance.
    if (_instance == this)
        hwFile::setDownloadContentLookup(nullptr);
}

bool FileManager::registerBundle(const Path&, BundleType, BundlePriority, const char*, HddCachingPriority)
{
    return false;
}

bool FileManager::unregisterBundle(const Path&)
{
    return false;
}

void FileManager::unregisterBundleTag(const char*) {}

bool FileManager::isBundleRegistered(const Path&)
{
    return false;
}

Path FileManager::getMapBundle(const Path&)
{
    return Path();
}

bool FileManager::fileExists(const Path&)
{
    return false;
}

bool FileManager::fileExistsOnFat(const Path&)
{
    return false;
}

File* FileManager::openFile(const Path&, u32)
{
    return nullptr;
}

bool FileManager::readFileInArchive(const Path&, ArchiveMemory&)
{
    return false;
}

bool FileManager::readWholeFile(File& file, ArchiveMemory& archive)
{
    const u64 length = file.getLength();
    if (length > 0x7FFFFFFFu)
    {
        ZOR_LOG_ERROR("FileManager: a file of %llu bytes does not fit an archive",
                      static_cast<unsigned long long>(length));
        return false;
    }
    u8* bytes = static_cast<u8*>(Memory::mallocCategory(length != 0 ? length : 1, MemoryId::mId_Archive));
    if (bytes == nullptr)
    {
        ZOR_LOG_ERROR("FileManager: no memory for a file of %llu bytes", static_cast<unsigned long long>(length));
        return false;
    }
    u32 got = 0;
    if (length != 0 && (!file.read(bytes, static_cast<u32>(length), &got) || got != length))
    {
        Memory::free(bytes);
        ZOR_LOG_ERROR("FileManager: a file ended %llu bytes early", static_cast<unsigned long long>(length - got));
        return false;
    }
    archive.clear();
    archive.adoptBuffer(bytes, static_cast<i32>(length));
    archive.rewindForReading();
    return !archive.hasFailed();
}

void FileManager::closeFile(File* file)
{
    delete file;
}

u64 FileManager::getLastTimeWriteAccess(const Path&)
{
    return 0;
}

void FileManager::flushTimeWriteAccess(const Path&, u64) {}

u64 FileManager::getFileSize(const Path&)
{
    return 0;
}

bool FileManager::deleteFile(const Path&)
{
    return false;
}

bool FileManager::enumerateDownloadContents(vector<Path>&)
{
    return false;
}

bool FileManager::deleteDownloadContent(const Path&)
{
    return false;
}

bool FileManager::prepareDownloadContentFile(const Path&, String8&)
{
    return false;
}

bool FileManager::isDownloadContentFile(const Path&)
{
    return false;
}

void FileManager::asynchUrlDownload(const char*, const char*, const char*, i32) {}

void* FileManager::completeAndRetrieveAsyncDownload(i32, i32& size)
{
    size = 0;
    return nullptr;
}

void* FileManager::completeAndRetrieveAsyncDownload(const char*, i32& size)
{
    size = 0;
    return nullptr;
}

void* FileManager::readDownloadedFile(const char*, u32& size)
{
    size = 0;
    return nullptr;
}
File* openFileForReading(const Path& path)
{
    if (FileManager* manager = FileManager::getptr())
        return manager->openFile(path, FileManager::OpenMode_Read);
    hwFile* file = new (MemoryId::mId_File) hwFile();
    if (file && !file->open(path, File::Mode_Read, 0))
    {
        delete file;
        file = nullptr;
    }
    return file;
}

void closeFileForReading(File* file)
{
    if (!file)
        return;
    file->close();
    if (FileManager* manager = FileManager::getptr())
        manager->closeFile(file);
    else
        delete file;
}
} // namespace ZOR
