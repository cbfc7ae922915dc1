#pragma once

#include "core/TemplateSingleton.h"
#include "core/types.h"

// The atlases of all textures (numbered sub-images by UV), read at start-up
// from the atlas container. Holds the container mode and the loads asked of
// it; the atlas records and the container reader come with the textures.

namespace ZOR
{
class UVAtlasManager : public TemplateSingleton<UVAtlasManager>
{
public:
    // Becomes the singleton instance; the destructor forgets it.
    UVAtlasManager();
    ~UVAtlasManager();

    // Container mode on (data is packed, not remote); loads "atlascontainer".
    void loadDefault();
    bool isContainerMode() const { return m_containerMode; }
    u32 getAtlasCount() const { return m_atlasCount; }
    u32 getLoadRequestCount() const { return m_loadRequests; }

private:
    u32 m_atlasCount = 0;
    u32 m_loadRequests = 0;
    bool m_containerMode = false;
};
} // namespace ZOR
