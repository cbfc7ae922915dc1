#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/online/OnlineHooks.h"

// Reward adapter of the iOS build: keeps which rewards are still locked and
// the game-centre and social-network achievement values of each platform id,
// stacks the platform ids of unlocked rewards, and posts them one at a time
// through the game-centre module of the online server whenever it is
// connected: the last unlocked first, the next one only after the previous
// post's completion. Once per frame it also drives the game's social
// managers (social network first, then, after the achievement step, game
// centre and short messages).
//
// A post the game centre reports as failed goes back on the stack under its
// platform id, up to MaxPostRetries times; then it is dropped with a log line.

namespace ZOR
{
class RewardAdapter_iOS : public RewardAdapter,
                          public online::FacebookModuleListener,
                          public online::GameCenterModuleListener
{
public:
    static constexpr u32 NoRequest = 0xFFFFFFFFu;
    static constexpr u32 MaxPostRetries = 3;

    RewardAdapter_iOS() = default;
    ~RewardAdapter_iOS() override = default;

    // True when the reward is undeclared or still locked.
    bool isLocked(StringID id) const override;
    // False for an undeclared reward; otherwise marks it unlocked, then false
    // when it has no platform id, else stacks that id and answers true.
    bool unlock(StringID id) override;
    // No post in flight; registers with the online modules.
    void init(bool enabled) override;
    // The social managers' updates and at most one new post (see above).
    void update() override;
    // Declares a locked reward (an existing entry stays as it is).
    void addReward(const StringID& id, u32 platformId) override;
    // The achievement values are decimal texts: their leading digits, 0 when
    // there are none. An existing entry stays as it is.
    void setFacebookId(u32 platformId, const String8& text) override;
    void setGameCenterId(u32 platformId, const String8& text) override;

    void onFBPostAchievementDone(u32 request) override;
    void onFBPostAchievementError(u32 request, const online::Error& error, u64 value) override;
    void onGCPostAchievementDone(u32 request) override;
    void onGCPostAchievementError(u32 request, const online::Error& error, u64 value) override;

    u32 getPendingRequest() const { return m_pendingRequest; }
    u32 getPendingPlatformId() const { return m_pendingPlatformId; }
    u32 getPendingPostCount() const { return m_pendingPosts.size(); }
    // The platform id at this place of the stack (0 the oldest).
    u32 getPendingPost(u32 index) const { return m_pendingPosts[index]; }
    // The achievement value filed for a platform id, or 0.
    u64 getGameCenterValue(u32 platformId) const;
    u64 getFacebookValue(u32 platformId) const;

    // Leading decimal digits of a text as a 64-bit value (0 when none).
    static u64 parseAchievementValue(const String8& text);

private:
    map<StringID, bool> m_lockedRewards;
    map<u32, u64> m_facebookIds;
    map<u32, u64> m_gameCenterIds;
    vector<u32> m_pendingPosts;
    // Failed posts per platform id, until one succeeds or it is dropped.
    map<u32, u32> m_retries;
    u32 m_pendingRequest = NoRequest;
    u32 m_pendingPlatformId = InvalidPlatformId;
};
} // namespace ZOR
