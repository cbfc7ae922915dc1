#pragma once

// A file manager as the engine sees the platform's, for tests and benchmarks
// that run without the adapters: the two caches (unlimited and bounded), a
// file-access lock, and opening that serves a cached (inflated) copy first,
// then the registered bundles.

#include "core/thread/Mutex.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleManager.h"
#include "engine/file/FileManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
class CachingFileManager : public FileManager
{
public:
    CachingFileManager()
    {
        m_caches[Cache_Unlimited].init(0);
        m_caches[Cache_Bounded].init(Cache_BoundedCapacity);
    }
    ~CachingFileManager() override
    {
        for (Cache& cache : m_caches)
            cache.destroy();
    }
    Filepack* openCachedFile(const Path& path) override
    {
        for (Cache& cache : m_caches)
        {
            if (Filepack* file = cache.openFile(path))
                return file;
        }
        return nullptr;
    }
    File* openFile(const Path& path, u32) override
    {
        if (Filepack* cached = openCachedFile(path))
            return cached;
        BundleManager* bundles = Singletons::get().m_bundleManager;
        return bundles != nullptr ? bundles->fileOpen(path, FilepackMode_Content) : nullptr;
    }
    Cache* getCache(u32 index) override { return index < CacheCount ? &m_caches[index] : nullptr; }
    Mutex* getCSLockFileAccess() override { return &m_fileAccess; }
    void lockFileAccess() override { m_fileAccess.lock(); }
    void unlockFileAccess() override { m_fileAccess.unlock(); }

    Cache m_caches[CacheCount];
    Mutex m_fileAccess;
};
} // namespace ZOR
