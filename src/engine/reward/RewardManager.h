#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateDatabase.h"

// The reward manager turns game statistics into achievements. init loads the
// reward list (alias "rewardlist") and registers every reward with the
// platform's reward adapter; update, once per frame after the world update
// and before the statistics clear their frame, checks the rewards that the
// frame's statistics could have changed. A reward whose triggers all hold is
// unlocked through the adapter, marked unlocked here, announced with
// EventAchievementUnlocked, and a save of the game is requested. A reward
// may also carry an action of the online account service, kept as its own
// state (0 not done, 1 done here, 2 confirmed). Main thread only.

namespace ZOR
{
class RewardContainer_Template;
class RewardDetail;

class RewardManager : public TemplateSingleton<RewardManager>
{
public:
    using DetailList = vector<const RewardDetail*, MemoryId::mId_Vector>;
    using LockStateMap = map<StringID, bool>;
    using ActionStateMap = map<StringID, u32>;

    // Becomes the instance; nothing loaded.
    RewardManager();
    // Releases the reward list.
    ~RewardManager();

    RewardManager(const RewardManager&) = delete;
    RewardManager& operator=(const RewardManager&) = delete;

    // Once: registers the rewards with the reward adapter.
    void init();
    bool isInitialized() const { return m_initialized; }
    // Loads the list and registers its rewards; nothing without an enabled
    // reward adapter.
    void initTags();
    // Loads the reward list and groups the rewards by the event of their
    // first event trigger. False when the list cannot be loaded.
    [[nodiscard]] bool loadLUAFile();
    // The per-frame check.
    void update(f32 dt);
    // Evaluates one group of rewards.
    void checkUnlockRewards(const DetailList& details);

    bool setHasBeenUnlock(StringID id);
    bool setHasNimbrelActionBeenUnlocked(StringID id, bool confirmed);
    // Replaces the three state maps (only with an adapter and a loaded list).
    void setRewardState(const LockStateMap& lock, const ActionStateMap& action, const LockStateMap& spare);
    // Relocks every reward of the list; clears the action states and the
    // pending save.
    void resetRewardState();

    const LockStateMap& getLockState() const { return m_lockState; }
    const LockStateMap& getSpareState() const { return m_spareState; }
    const ActionStateMap& getActionState() const { return m_actionState; }
    const RewardContainer_Template* getRewardList() const { return m_rewardList; }
    bool isSaveRequested() const { return m_saveRequested; }
    // The group of an event id (the invalid id: rewards without event trigger), or null.
    const DetailList* getGroup(const StringID& eventId) const { return m_rewardsByEvent.getValue(eventId); }
    u32 getGroupCount() const { return m_rewardsByEvent.size(); }
    u64 getUpdateCount() const { return m_updateCount; }

private:
    const RewardContainer_Template* m_rewardList = nullptr;
    bool m_initialized = false;
    TemplateClientHandler m_templateClient;
    map<StringID, DetailList> m_rewardsByEvent;
    LockStateMap m_lockState;
    LockStateMap m_spareState;
    ActionStateMap m_actionState;
    bool m_saveRequested = false;
    u64 m_updateCount = 0;
};
} // namespace ZOR
