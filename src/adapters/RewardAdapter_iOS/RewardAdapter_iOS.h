#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"

// Reward adapter of the iOS build: keeps which rewards are unlocked and
// queues the platform ids of newly unlocked rewards, posted to the game
// service from update (logged on a Linux host).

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
    // Posts the queued ids.
    void update() override;

    u32 getQueuedCount() const { return m_queued.size(); }
    u32 getPostedCount() const { return m_posted; }

private:
    map<StringID, bool> m_unlocked;
    vector<u32> m_queued;
    u32 m_posted = 0;
};
} // namespace ZOR
