#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// The scene configurations (per-map settings, keyed by StringID), read from
// scene-configuration container files. Created and deleted by the engine's
// registry, so it is inline only; it is its TemplateSingleton instance while it
// exists.

namespace ZOR
{
class Path;

class SceneConfigManager : public TemplateSingleton<SceneConfigManager>
{
public:
    SceneConfigManager() { _instance = this; }
    ~SceneConfigManager() = default;

    // Asks for a container file to be read (with merge the entries already
    // loaded stay). The reader comes with the game flow; the request is
    // counted.
    void load(const Path& path, bool merge)
    {
        (void)path;
        (void)merge;
        ++m_loadRequests;
    }

    u32 getConfigCount() const { return m_configCount; }
    u32 getLoadRequestCount() const { return m_loadRequests; }

private:
    u32 m_configCount = 0;
    u32 m_loadRequests = 0;
};
} // namespace ZOR
