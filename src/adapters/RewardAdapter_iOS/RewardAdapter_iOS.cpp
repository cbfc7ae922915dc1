#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"

#include "core/log/Log.h"
#include "platform/gamecenter/GameCenter.h"

#include <cstdio>

namespace ZOR
{
void RewardAdapter_iOS::addReward(const StringID& id, u32 platformId)
{
    RewardAdapter::addReward(id, platformId);
    if (!m_unlocked.getValue(id))
        m_unlocked.insert(id, false);
}

void RewardAdapter_iOS::setGameCenterId(u32 platformId, const String8& gameCenterId)
{
    if (gameCenterId.isEmpty())
    {
        m_gameCenterIds.erase(platformId);
        return;
    }
    m_gameCenterIds[platformId] = gameCenterId;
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
    u32 kept = 0;
    for (u32 i = 0; i < m_queued.size(); ++i)
    {
        const u32 platformId = m_queued[i];
        // The service's ids are decimal texts; without one filed, the
        // platform id's own text is reported.
        const String8* serviceId = m_gameCenterIds.getValue(platformId);
        char decimal[16];
        std::snprintf(decimal, sizeof(decimal), "%u", platformId);
        if (GameCenter::reportAchievement(serviceId ? serviceId->cStr() : decimal, 100.0))
        {
            ++m_posted;
            continue;
        }
        m_queued[kept++] = platformId;
    }
    m_queued.resize(kept);
}
} // namespace ZOR
