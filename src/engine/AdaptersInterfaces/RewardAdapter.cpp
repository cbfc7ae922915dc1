#include "engine/AdaptersInterfaces/RewardAdapter.h"

#include "core/log/Log.h"
#include "core/string/String8.h"

namespace ZOR
{
RewardAdapter::RewardAdapter()
{
    _instance = this;
}

RewardAdapter::~RewardAdapter()
{
    m_rewards.clear();
}

void RewardAdapter::addReward(const StringID& id, u32 platformId)
{
    if (m_rewards.getValue(id))
        return;
    if (!m_rewards.insert(id, platformId).first.m_node)
        ZOR_LOG_ERROR("[RewardAdapter] no memory for reward 0x%08X", id.getId());
}

void RewardAdapter::setFacebookId(u32 platformId, const String8& facebookId)
{
    (void)platformId, (void)facebookId;
}

void RewardAdapter::setGameCenterId(u32 platformId, const String8& gameCenterId)
{
    (void)platformId, (void)gameCenterId;
}

u32 RewardAdapter::findOrAddPlatformId(const StringID& id)
{
    if (const u32* value = m_rewards.getValue(id))
        return *value;
    if (!m_rewards.insert(id, 0u).first.m_node)
        ZOR_LOG_ERROR("[RewardAdapter] no memory for reward 0x%08X", id.getId());
    return 0;
}

u32 RewardAdapter::getRewardPlateform(const StringID& id) const
{
    const u32* value = m_rewards.getValue(id);
    return value ? *value : InvalidPlatformId;
}
} // namespace ZOR
