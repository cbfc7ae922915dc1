#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"

// Reward adapter of the iOS build: keeps which rewards are unlocked, the
// game service's achievement id of each platform id, and queues the platform
// ids of newly unlocked rewards; update reports them to the game service.

namespace ZOR
{
class RewardAdapter_iOS : public RewardAdapter
{
public:
    RewardAdapter_iOS() = default;
    ~RewardAdapter_iOS() override = default;

    // True when the reward is unknown or still locked.
    bool isLocked(StringID id) const override;
    // False for an unknown reward; otherwise marks it unlocked, then false
    // when it has no platform id, else queues that id and returns true.
    bool unlock(StringID id) override;
    void addReward(const StringID& id, u32 platformId) override;
    // Files the game service's achievement id under the platform id (an
    // empty text removes it).
    void setGameCenterId(u32 platformId, const String8& gameCenterId) override;
    // Reports the queued ids to the game service (under their filed service
    // id, else their own decimal text). An id the service refuses (no
    // signed-in player) stays queued for a later update.
    void update() override;

    u32 getQueuedCount() const { return m_queued.size(); }
    u32 getPostedCount() const { return m_posted; }
    // The game service's id of a platform id, or null.
    const String8* getGameCenterId(u32 platformId) const { return m_gameCenterIds.getValue(platformId); }

private:
    map<StringID, bool> m_unlocked;
    map<u32, String8> m_gameCenterIds;
    vector<u32> m_queued;
    u32 m_posted = 0;
};
} // namespace ZOR
