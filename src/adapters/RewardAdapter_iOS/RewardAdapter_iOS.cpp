#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"

#include "core/log/Log.h"

namespace ZOR
{
void RewardAdapter_iOS::addReward(const StringID& id, u32 platformId)
{
    RewardAdapter::addReward(id, platformId);
    if (!m_unlocked.getValue(id))
        m_unlocked.insert(id, false);
}

bool RewardAdapter_iOS::isLocked(StringID id) const
{
    const bool* unlocked = m_unlocked.getValue(id);
    return !unlocked || !*unlocked;
}

bool RewardAdapter_iOS::unlock(StringID id)
{
    bool* unlocked = m_unlocked.getValue(id);
    if (!unlocked)
        return false;
    *unlocked = true;
    const u32 platformId = getRewardPlateform(id);
    if (platformId == InvalidPlatformId)
        return false;
    if (!m_queued.push_back(platformId))
    {
        ZOR_LOG_ERROR("[RewardAdapter_iOS] no memory to queue reward %u", platformId);
        return false;
    }
    return true;
}

void RewardAdapter_iOS::update()
{
    for (u32 i = 0; i < m_queued.size(); ++i)
    {
        ZOR_LOG_INFO("[RewardAdapter_iOS] achievement %u reported", m_queued[i]);
        ++m_posted;
    }
    m_queued.clear();
}
} // namespace ZOR
