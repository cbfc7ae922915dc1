#include "engine/display/UVAtlasManager.h"

namespace ZOR
{
UVAtlasManager::UVAtlasManager()
{
    _instance = this;
}

UVAtlasManager::~UVAtlasManager() = default;

void UVAtlasManager::loadDefault()
{
    // Data comes packed on this platform: the atlases are read from the one
    // container file, "atlascontainer", once the texture files are read.
    m_containerMode = true;
    ++m_loadRequests;
}
} // namespace ZOR
