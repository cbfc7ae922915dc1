#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/thread/Mutex.h"
#include "core/types.h"

// The file-manager interface: every game file is opened, read and queried
// through it. The platform's implementation is created by the init factory
// and held by the manager registry. The interface's own behaviour of each
// operation is the harmless default given below.
//
// The interface also carries the file caches (in-memory packed files waiting
// for the loaders) so that the engine's bundle manager and decompression
// thread reach the implementation's caches without knowing the adapter.

namespace ZOR
{
class ArchiveMemory;
class File;
class Filepack;
class Path;
class String8;

// Opens a file for reading through the file manager when there is one, else
// as the platform's file (tools, tests, start-up). Null when it does not open.
[[nodiscard]] File* openFileForReading(const Path& path);
// Closes and frees a file opened by openFileForReading (null does nothing).
void closeFileForReading(File* file);

// Kinds of bundle.
enum BundleType : u32
{
    BundleType_Default = 0, // read from disk through a per-thread handle
    BundleType_Memory = 1,  // read whole into memory, shared by every thread
};

// Search priority of a bundle (0 lowest ... 4 patch).
using BundlePriority = u32;

// Priority of copying a bundle's files to the local disk cache.
enum HddCachingPriority : u32
{
    HddCachingPriority_None = 0,
    HddCachingPriority_Low = 1,
    HddCachingPriority_Normal = 2,
};

class FileManager : public TemplateSingleton<FileManager>
{
public:
    // Open modes of openFile.
    static constexpr u32 OpenMode_Read = 2;

    // Number of file caches and their roles.
    static constexpr u32 CacheCount = 2;
    static constexpr u32 Cache_Unlimited = 0; // preload and decompression results
    static constexpr u32 Cache_Bounded = 1;   // capacity Cache_BoundedCapacity
    static constexpr u64 Cache_BoundedCapacity = 100000000;

    // Packed files held in memory under their path's id, up to a capacity in
    // bytes (0 = unlimited). Each file is charged its compressed size while it
    // still holds compressed bytes, else its content size. Every operation
    // runs under the cache's own lock.
    class Cache
    {
    public:
        Cache() = default;
        ~Cache();

        Cache(const Cache&) = delete;
        Cache& operator=(const Cache&) = delete;

        // Sets the capacity (0 = unlimited) and creates the lock.
        void init(u64 capacity);
        // Deletes every cached file and destroys the lock.
        void destroy();

        // Takes the packed file when it fits (capacity 0, or used + charge
        // within the capacity): it is stored under the path's id, marked
        // cached and rewound. A file already cached under that id is deleted
        // and its charge given back first. False when it does not fit: the
        // caller keeps the file.
        bool addFile(const Path& path, Filepack* file);
        // Reads a file from the bundles into the cache (mode 1 keeps
        // compressed files compressed). True when the file is cached
        // afterwards; false when it is absent, does not fit or cannot be read.
        [[nodiscard]] bool readFile(const Path& path, u64 size, u32 mode);
        // Hands the cached file to the caller (who then owns it) and forgets
        // it; null when absent.
        [[nodiscard]] Filepack* openFile(const Path& path);
        // The cached file, left in the cache; null when absent.
        Filepack* findFile(StringID id);
        // Deletes the cached file; false when absent.
        bool removeFile(StringID id);
        // Deletes every cached file; nothing is charged afterwards.
        void clean();

        u64 getCapacity() const { return m_capacity; }
        u64 getUsed();
        u32 getFileCount();

    private:
        struct Entry
        {
            Filepack* file = nullptr;
            u32 charge = 0;
        };

        static u32 chargeOf(Filepack* file);
        bool fits(u64 charge) const { return m_capacity == 0 || m_capacity >= m_used + charge; }
        void deleteAll();

        map<StringID, Entry> m_files;
        u64 m_capacity = 0;
        u64 m_used = 0;
        Mutex m_mutex;
    };

    // Becomes the file manager instance and answers the platform file's
    // question for downloaded copies (prepareDownloadContentFile) while it is.
    FileManager();
    virtual ~FileManager();

    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;

    // 1-5: the global file table and the bundle registrations.
    [[nodiscard]] virtual bool loadSecureFat() { return false; }
    virtual bool registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                                HddCachingPriority cachingPriority);
    // Unregistering a name never registered does nothing (false).
    virtual bool unregisterBundle(const Path& name);
    virtual void unregisterBundleTag(const char* tag);
    virtual bool isBundleRegistered(const Path& name);
    // 6: the name of the bundle that holds a map.
    virtual Path getMapBundle(const Path& mapPath);

    // 7-15: files.
    virtual bool fileExists(const Path& path);
    // Whether the bundles (the global file table) know the file.
    virtual bool fileExistsOnFat(const Path& path);
    // A file object opened with the mode, or null.
    [[nodiscard]] virtual File* openFile(const Path& path, u32 mode);
    // The whole file into the archive (position 0, reading).
    [[nodiscard]] virtual bool readFileInArchive(const Path& path, ArchiveMemory& archive);
    // Reads what is left of an open file into one block that the archive
    // takes over (position 0, reading); false, with a log line, on a file
    // too large for an archive or a short read.
    [[nodiscard]] static bool readWholeFile(File& file, ArchiveMemory& archive);
    // Deletes the file object (null ignored).
    virtual void closeFile(File* file);
    virtual u64 getLastTimeWriteAccess(const Path& path);
    virtual void flushTimeWriteAccess(const Path& path, u64 time);
    virtual u64 getFileSize(const Path& path);
    virtual bool deleteFile(const Path& path);

    // 16-20: tools of development hosts.
    virtual bool searchFile(const Path&, Path&) { return false; }
    virtual bool fileChooser(bool, Path&, const String8&) { return false; }
    virtual bool folderChooser(const String8&, const Path&, Path&) const { return false; }
    [[nodiscard]] virtual bool remoteCook(const Path&) { return false; }
    virtual bool isRemote() { return false; }

    // 21-25: downloaded contents.
    virtual void initDownloadContents() {}
    virtual bool enumerateDownloadContents(vector<Path>& contents);
    virtual bool deleteDownloadContent(const Path& path);
    // Fills location with the full path of a downloaded copy of the game file
    // and answers true when one exists.
    virtual bool prepareDownloadContentFile(const Path& path, String8& location);
    virtual bool isDownloadContentFile(const Path& path);

    // 26-31: locks. The exclusive access keeps the loading threads' batches
    // of bundle reads apart; the file-access lock serializes every read of
    // bundle bytes. The interface itself holds no locks: a null lock.
    virtual void takeExclusiveAccess() {}
    virtual void releaseExclusiveAccess() {}
    virtual Mutex* getCSLockFileAccess() { return nullptr; }
    virtual void lockFileAccess() {}
    virtual void unlockFileAccess() {}
    virtual void prefetchFile(const Path&) {}

    // 32-37: local disk caching and compression.
    virtual void initHddCaching() {}
    virtual void deinitHddCaching() {}
    virtual void activateHddCachingThread(bool) {}
    virtual void cacheFileOnHdd(const Path&, HddCachingPriority) {}
    virtual void removeFileFromHddCache(const Path&) {}
    virtual bool isFileCompressed(const Path&) { return false; }

    // 38-62: URL downloads and download contents.
    virtual void asynchUrlDownload(const char* url, const char* localName, const char* text, i32 number);
    virtual i32 getCurrentAsyncDownloadId() { return -1; }
    virtual bool isAsyncDownloadComplete(i32) { return false; }
    virtual bool isAsyncDownloadComplete(const char*) { return false; }
    virtual void* completeAndRetrieveAsyncDownload(i32 id, i32& size);
    virtual void* completeAndRetrieveAsyncDownload(const char* name, i32& size);
    virtual bool isSilentDownloadComplete(i32) { return false; }
    virtual void releaseAsyncDownload() {}
    virtual i32 getFileDownloadProgression(const char*) { return 0; }
    virtual i32 getFileDownloadProgression(i32) { return 0; }
    virtual bool fileExistIn(const char*, const char*) { return false; }
    virtual bool fileExist(const char*) { return false; }
    virtual void renameFile(const char*, const char*, const char*) {}
    virtual i32 checkDownloadErrorFor(const char*) { return 0; }
    virtual i32 checkDownloadErrorFor(i32) { return 0; }
    virtual i32 checkDomaineErrorFor(i32) { return 0; }
    virtual i32 getDownloadingIdxFromFileName(const char*) { return -1; }
    virtual bool isFreeSpaceIncreased() { return true; }
    virtual void resetSession() {}
    virtual void clean() {}
    virtual bool isResetSessionComplete() { return false; }
    virtual bool createDownloadContent(i32) { return false; }
    virtual i32 addDownloadContent(i32, const char*, const char*, const char*, i32) { return -1; }
    virtual void startDownloadContent(i32, bool) {}
    // A file of the Documents folder read whole: the buffer (the caller frees
    // it with Memory::free) and its size; null and size 0 when it cannot be
    // read.
    [[nodiscard]] virtual void* readDownloadedFile(const char* name, u32& size);

    // The caches, for the engine's loaders: a packed file taken out of them
    // (the caller owns it), and the cache of an index (null when the
    // implementation has none).
    [[nodiscard]] virtual Filepack* openCachedFile(const Path&) { return nullptr; }
    virtual Cache* getCache(u32) { return nullptr; }
};
} // namespace ZOR
