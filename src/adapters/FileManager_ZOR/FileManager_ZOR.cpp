#include "adapters/FileManager_ZOR/FileManager_ZOR.h"

#include "core/file/hwFile.h"
#include "core/memory/Memory.h"
#include "engine/file/BundleManager.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
bool FileManager_ZOR::loadSecureFat()
{
    BundleManager* bundles = Singletons::get().m_bundleManager;
    return bundles && bundles->loadSecureFat();
}

bool FileManager_ZOR::registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                                     HddCachingPriority cachingPriority)
{
    m_bundlesRegistered = true;
    BundleManager* bundles = Singletons::get().m_bundleManager;
    return bundles && bundles->registerBundle(name, type, priority, tag, cachingPriority);
}

bool FileManager_ZOR::unregisterBundle(const Path& name)
{
    BundleManager* bundles = Singletons::get().m_bundleManager;
    return bundles && bundles->unregisterBundle(name);
}

bool FileManager_ZOR::fileExists(const Path& path)
{
    return hwFile::exists(path);
}

File* FileManager_ZOR::openFile(const Path& path, u32 mode)
{
    BundleManager* bundles = Singletons::get().m_bundleManager;
    if (m_bundlesRegistered && bundles)
    {
        if (File* file = bundles->fileOpen(path, 0))
            return file;
    }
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
} // namespace ZOR
