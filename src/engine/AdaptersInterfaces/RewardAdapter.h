#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/string/StringID.h"
#include "core/types.h"

// Achievements and rewards. The base keeps the table from the game's reward
// ids to the platform's ids and the enabled switch; a platform class unlocks
// and reports rewards.

namespace ZOR
{
class String8;

class RewardAdapter : public TemplateSingleton<RewardAdapter>
{
public:
    static constexpr u32 InvalidPlatformId = 0xFFFFFFFFu;

    // Becomes the reward adapter instance.
    RewardAdapter();
    virtual ~RewardAdapter();

    RewardAdapter(const RewardAdapter&) = delete;
    RewardAdapter& operator=(const RewardAdapter&) = delete;

    virtual bool unlock(StringID id) = 0;
    virtual bool isLocked(StringID id) const = 0;
    virtual bool shouldNimbrelWait() const { return false; }
    virtual void init(bool enabled) { m_enabled = enabled; }
    virtual void term() {}
    virtual void loadManager() {}
    virtual void update() {}
    virtual void reinit() {}
    // Maps a reward to its platform id; an id already present keeps its first value.
    virtual void addReward(const StringID& id, u32 platformId);
    virtual void setFacebookId(u32 platformId, const String8& facebookId);
    virtual void setGameCenterId(u32 platformId, const String8& gameCenterId);
    virtual void displayRewards() {}
    virtual bool needsSaveSystemToWork() const { return true; }

    // The platform id stored for the reward, or 0xFFFFFFFF.
    u32 getRewardPlateform(const StringID& id) const;

    // The platform id of the reward; a reward not in the table is added
    // with platform id 0, which is answered.
    u32 findOrAddPlatformId(const StringID& id);

    bool isEnabled() const { return m_enabled; }
    // The front end follows the engine's rewards option with it.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    u32 getRewardCount() const { return m_rewards.size(); }
    // Set by the reward manager once every reward is registered; sharing
    // features wait for it.
    bool areRewardsReady() const { return m_rewardsReady; }
    void setRewardsReady(bool ready) { m_rewardsReady = ready; }

protected:
    map<StringID, u32> m_rewards;
    bool m_enabled = true;
    bool m_rewardsReady = false;
};
} // namespace ZOR
