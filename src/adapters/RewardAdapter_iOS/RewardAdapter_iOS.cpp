#include "adapters/RewardAdapter_iOS/RewardAdapter_iOS.h"

#include "core/log/Log.h"
#include "engine/hooks/GameSocialHooks.h"
#include "engine/hooks/OnlineModuleHooks.h"
#include "engine/online/Module.h"

#include <cinttypes>
#include <cstdio>

namespace ZOR
{
u64 RewardAdapter_iOS::parseAchievementValue(const String8& text)
{
    u64 value = 0;
    for (const char* c = text.cStr(); *c >= '0' && *c <= '9'; ++c)
    {
        const u64 digit = static_cast<u64>(*c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return UINT64_MAX; // saturated: no achievement value is that long
        value = value * 10 + digit;
    }
    return value;
}

void RewardAdapter_iOS::init(bool enabled)
{
    m_pendingRequest = NoRequest;
    m_pendingPlatformId = InvalidPlatformId;
    RewardAdapter::init(enabled);
    registerFacebookModuleEvent();
    registerGameCenterModuleEvent();
}

void RewardAdapter_iOS::addReward(const StringID& id, u32 platformId)
{
    RewardAdapter::addReward(id, platformId);
    if (!m_lockedRewards.getValue(id) && !m_lockedRewards.insert(id, true).first.m_node)
        ZOR_LOG_ERROR("[RewardAdapter_iOS] no memory for reward 0x%08X", id.getId());
}

void RewardAdapter_iOS::setFacebookId(u32 platformId, const String8& text)
{
    if (!m_facebookIds.getValue(platformId))
        m_facebookIds.insert(platformId, parseAchievementValue(text));
}

void RewardAdapter_iOS::setGameCenterId(u32 platformId, const String8& text)
{
    if (!m_gameCenterIds.getValue(platformId))
        m_gameCenterIds.insert(platformId, parseAchievementValue(text));
}

u64 RewardAdapter_iOS::getGameCenterValue(u32 platformId) const
{
    const u64* value = m_gameCenterIds.getValue(platformId);
    return value ? *value : 0;
}

u64 RewardAdapter_iOS::getFacebookValue(u32 platformId) const
{
    const u64* value = m_facebookIds.getValue(platformId);
    return value ? *value : 0;
}

bool RewardAdapter_iOS::isLocked(StringID id) const
{
    const bool* locked = m_lockedRewards.getValue(id);
    return !locked || *locked;
}

bool RewardAdapter_iOS::unlock(StringID id)
{
    bool* locked = m_lockedRewards.getValue(id);
    if (!locked)
        return false;
    *locked = false;
    const u32 platformId = getRewardPlateform(id);
    if (platformId == InvalidPlatformId)
        return false;
    if (!m_pendingPosts.push_back(platformId))
    {
        ZOR_LOG_ERROR("[RewardAdapter_iOS] no memory to queue reward %u", platformId);
        return false;
    }
    return true;
}

void RewardAdapter_iOS::update()
{
    // The game's social managers are optional here: the adapter runs
    // without the game (its tests) and skips their updates then.
    const GameSocialHooks& social = gameSocialHooks();
    if (social.updateFacebook)
        social.updateFacebook();

    online::GameCenterAchievements* gameCenter = online::liveGameCenter();
    if (m_pendingRequest == NoRequest && !m_pendingPosts.empty() && gameCenter && gameCenter->isConnected())
    {
        // A module made after init hears of us now.
        registerGameCenterModuleEvent();
        const u32 platformId = m_pendingPosts.back();
        m_pendingPosts.pop_back();
        const u64 value = getGameCenterValue(platformId);
        if (value == 0)
        {
            ZOR_LOG_WARNING("[RewardAdapter_iOS] reward %u has no game-centre achievement: not posted", platformId);
            m_retries.erase(platformId);
        }
        else
        {
            gameCenter->AchievementShowCompletionBanner('1');
            m_pendingRequest = gameCenter->callGCPostAchievement(value, nullptr);
            m_pendingPlatformId = platformId;
            std::printf("\n 0x%" PRIxPTR " RewardAdapter_iOS::Change 0x%x", reinterpret_cast<uintptr_t>(this),
                        m_pendingRequest);
        }
    }

    if (social.updateGameCenter)
        social.updateGameCenter();
    if (social.updateTwitter)
        social.updateTwitter();
}

void RewardAdapter_iOS::onGCPostAchievementDone(u32 request)
{
    if (request != m_pendingRequest)
        return;
    m_retries.erase(m_pendingPlatformId);
    m_pendingRequest = NoRequest;
    m_pendingPlatformId = InvalidPlatformId;
}

void RewardAdapter_iOS::onGCPostAchievementError(u32 request, const online::Error& error, u64 value)
{
    if (request != m_pendingRequest)
        return;
    const u32 platformId = m_pendingPlatformId;
    m_pendingRequest = NoRequest;
    m_pendingPlatformId = InvalidPlatformId;
    u32* retries = m_retries.getValue(platformId);
    const u32 failures = (retries ? *retries : 0) + 1;
    if (failures > MaxPostRetries)
    {
        ZOR_LOG_ERROR("[RewardAdapter_iOS] reward %u (achievement %" PRIu64 ") not posted after %u tries (error 0x%x): "
                      "dropped",
                      platformId, value, failures, error.code);
        m_retries.erase(platformId);
        return;
    }
    if (retries)
        *retries = failures;
    else
        m_retries.insert(platformId, failures);
    ZOR_LOG_WARNING("[RewardAdapter_iOS] reward %u not posted (error 0x%x): tried again later", platformId, error.code);
    if (!m_pendingPosts.push_back(platformId))
        ZOR_LOG_ERROR("[RewardAdapter_iOS] no memory to queue reward %u again", platformId);
}

void RewardAdapter_iOS::onFBPostAchievementDone(u32 request)
{
    if (request == m_pendingRequest)
    {
        m_pendingRequest = NoRequest;
        m_pendingPlatformId = InvalidPlatformId;
    }
}

void RewardAdapter_iOS::onFBPostAchievementError(u32 request, const online::Error& error, u64 value)
{
    (void)request, (void)error, (void)value;
}
} // namespace ZOR
