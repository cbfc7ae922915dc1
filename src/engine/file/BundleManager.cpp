#include "engine/file/BundleManager.h"

namespace ZOR
{
bool BundleManager::registerBundle(const Path& name, BundleType type, BundlePriority priority, const char* tag,
                                   HddCachingPriority cachingPriority)
{
    if (isRegistered(name))
        return true;
    BundleRecord record;
    record.name = name;
    record.type = type;
    record.priority = priority;
    if (tag)
        record.tag = tag;
    record.cachingPriority = cachingPriority;
    m_bundles.push_back(record);
    return true;
}

bool BundleManager::unregisterBundle(const Path& name)
{
    for (u32 i = 0; i < m_bundles.size(); ++i)
    {
        if (m_bundles[i].name == name)
        {
            m_bundles.erase(m_bundles.begin() + i);
            return true;
        }
    }
    return false;
}

bool BundleManager::isRegistered(const Path& name) const
{
    for (u32 i = 0; i < m_bundles.size(); ++i)
    {
        if (m_bundles[i].name == name)
            return true;
    }
    return false;
}

File* BundleManager::fileOpen(const Path&, u32)
{
    return nullptr;
}
} // namespace ZOR
