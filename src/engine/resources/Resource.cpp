#include "engine/resources/Resource.h"

#include "core/file/FileServer.h"
#include "core/system/Platform.h"
#include "engine/resources/ResourceManager.h"

namespace ZOR
{
Resource::Resource(const Path& path) : m_path(path), m_cookedPath(FileServer::getPathNameByContext(path)) {}

Resource::~Resource() = default;

Platform Resource::getCookPlatform()
{
    const FileServer* server = FileServer::getptr();
    return server != nullptr ? server->getPlatform() : Platform();
}

Path Resource::getCookedPathFor(const Path& path, const Platform& platform) const
{
    const FileServer* server = FileServer::getptr();
    return server != nullptr ? server->getCookedNamePlatform(path, platform, true) : m_cookedPath;
}

void Resource::unloadResource(f32 delay)
{
    --m_loadCount;
    if (m_loadCount == 0)
        m_unloadCountdown = delay;
}

void Resource::flushData()
{
    flushPhysicalData();
    m_physicallyLoaded = false;
}

bool Resource::isPending() const
{
    if (m_previous != nullptr || m_next != nullptr)
        return true;
    // The only element of the list has no links: it is the head.
    const ResourceManager* manager = ResourceManager::getptr();
    return manager != nullptr && manager->isPendingHead(this);
}
} // namespace ZOR
