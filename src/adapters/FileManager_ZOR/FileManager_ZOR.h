#pragma once

#include "core/thread/Mutex.h"
#include "core/thread/ThreadEvent.h"
#include "engine/file/FileManager.h"

#include <atomic>

// The engine's file manager: once a bundle has been registered, files come
// from the bundles through the bundle manager, and from the platform's files
// when the bundles do not have them; before that every operation goes to the
// platform's files. It owns the two file caches (unlimited, and bounded at
// 100000000 bytes) that preloading and decompression fill, and the locks that
// serialize file access.

namespace ZOR
{
class FileManager_ZOR : public FileManager
{
public:
    // Becomes the instance; initializes the caches and creates the locks and
    // the prefetch event.
    FileManager_ZOR();
    // Destroys the caches (their files deleted), then the locks and the event.
    ~FileManager_ZOR() override;

    [[nodiscard]] bool loadSecureFat() override;
    // Marks bundles registered, then registers with the bundle manager.
    bool registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                        HddCachingPriority cachingPriority) override;
    bool unregisterBundle(const Path& name) override;
    void unregisterBundleTag(const char* tag) override;
    bool isBundleRegistered(const Path& name) override;
    // The global file table's bundle of the map's cooked path; else, for
    // downloaded content, the map path without extension; else the map's
    // base name without extension.
    Path getMapBundle(const Path& mapPath) override;

    bool fileExists(const Path& path) override;
    bool fileExistsOnFat(const Path& path) override;
    // From the bundles (content inflated); when they give nothing, the
    // platform file opened with the mode, or null when it cannot be opened.
    [[nodiscard]] File* openFile(const Path& path, u32 mode) override;
    [[nodiscard]] bool readFileInArchive(const Path& path, ArchiveMemory& archive) override;
    u64 getLastTimeWriteAccess(const Path& path) override;
    void flushTimeWriteAccess(const Path& path, u64 time) override;
    u64 getFileSize(const Path& path) override;
    bool deleteFile(const Path& path) override;

    // Inside "dlc/" or the cooked folder's "dlc/".
    bool isDownloadContentFile(const Path& path) override;

    void takeExclusiveAccess() override;
    void releaseExclusiveAccess() override;
    Mutex* getCSLockFileAccess() override { return &m_fileAccessLock; }
    void lockFileAccess() override;
    void unlockFileAccess() override;
    // Signals the prefetch event; later reads are not affected.
    void prefetchFile(const Path& path) override;

    bool isFileCompressed(const Path& path) override;
    [[nodiscard]] void* readDownloadedFile(const char* name, u32& size) override;

    // The file taken out of cache 0, else cache 1; null when neither has it.
    [[nodiscard]] Filepack* openCachedFile(const Path& path) override;
    Cache* getCache(u32 index) override { return index < CacheCount ? &m_caches[index] : nullptr; }

    bool areBundlesRegistered() const { return m_bundlesRegistered.load(std::memory_order_acquire); }
    // Times the prefetch event was signalled.
    u32 getPrefetchSignalCount() const { return m_prefetchSignals; }

private:
    // Set on the main thread by the first registration and read by the
    // loading threads on every open.
    std::atomic<bool> m_bundlesRegistered{false};
    ZOR_THREAD_EVENT m_prefetchEvent;
    Cache m_caches[CacheCount];
    Mutex m_generalLock;
    Mutex m_exclusiveAccessLock;
    Mutex m_fileAccessLock;
    u32 m_prefetchSignals = 0;
};
} // namespace ZOR
