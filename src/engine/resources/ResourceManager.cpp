#include "engine/resources/ResourceManager.h"

namespace ZOR
{
thread_local u32 ResourceManager::m_localThreadId = 0;

ResourceManager::ResourceManager()
{
    for (f32& delay : m_unloadDelays)
        delay = 10.0f;
    _instance = this;
}

ResourceManager::~ResourceManager() = default;

void ResourceManager::setUnloadDelay(StateMode mode, f32 seconds)
{
    if (mode < StateMode_Count)
        m_unloadDelays[mode] = seconds;
}

f32 ResourceManager::getUnloadDelay(StateMode mode) const
{
    return mode < StateMode_Count ? m_unloadDelays[mode] : 0.0f;
}

void ResourceManager::stopAsyncLoad(bool)
{
    m_asyncLoadRunning = false;
}

void ResourceManager::registerResourceContainer(ResourceContainer* container, const char*)
{
    if (container && !isResourceContainerRegistered(container))
        m_containers.push_back(container);
}

void ResourceManager::unregisterResourceContainer(ResourceContainer* container)
{
    const u32 index = m_containers.find(container);
    if (index < m_containers.size())
        m_containers.removeAtUnordered(index);
}

bool ResourceManager::isResourceContainerRegistered(const ResourceContainer* container) const
{
    return m_containers.find(const_cast<ResourceContainer*>(container)) < m_containers.size();
}
} // namespace ZOR
