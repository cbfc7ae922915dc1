#pragma once

#include "engine/file/FileManager.h"

// The engine's file manager: files come from the registered bundles, and from
// the platform's files when the bundles do not have them. Bundle contents
// cannot be read yet (the bundle manager answers no file), so every file is
// the platform's file of that path.

namespace ZOR
{
class FileManager_ZOR : public FileManager
{
public:
    FileManager_ZOR() = default;
    ~FileManager_ZOR() override = default;

    // The bundle manager's global file table.
    bool loadSecureFat() override;
    // Marks bundles registered, then registers with the bundle manager.
    bool registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                        HddCachingPriority cachingPriority) override;
    bool unregisterBundle(const Path& name) override;
    // The platform file exists.
    bool fileExists(const Path& path) override;
    // From the bundles; when they give nothing, the platform file opened with
    // the mode, or null when it cannot be opened.
    File* openFile(const Path& path, u32 mode) override;

    bool areBundlesRegistered() const { return m_bundlesRegistered; }

private:
    bool m_bundlesRegistered = false;
};
} // namespace ZOR
