#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/file/FileManager.h"

// The bundle manager: the registered bundles, per-thread bundle handles and the
// global file table. It holds the registration records now; reading bundles
// and the file table comes with the bundle file format.

namespace ZOR
{
class BundleManager
{
public:
    struct BundleRecord
    {
        Path name;
        BundleType type = BundleType_Default;
        BundlePriority priority = 0;
        String8 tag;
        HddCachingPriority cachingPriority = HddCachingPriority_None;
    };

    BundleManager() = default;
    ~BundleManager() = default;

    BundleManager(const BundleManager&) = delete;
    BundleManager& operator=(const BundleManager&) = delete;

    // No global file table is read yet: false.
    bool loadSecureFat() { return false; }
    // Records the bundle (a name already registered keeps its first record);
    // true when the name is registered afterwards.
    bool registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                        HddCachingPriority cachingPriority);
    // False when the name is not registered.
    bool unregisterBundle(const Path& name);
    bool isRegistered(const Path& name) const;
    // Bundle contents cannot be read yet: null, so callers fall back to the
    // platform's files.
    File* fileOpen(const Path& path, u32 mode);

    u32 getBundleCount() const { return m_bundles.size(); }
    const BundleRecord& getBundle(u32 index) const { return m_bundles[index]; }

private:
    vector<BundleRecord, MemoryId::mId_Vector> m_bundles;
};
} // namespace ZOR
