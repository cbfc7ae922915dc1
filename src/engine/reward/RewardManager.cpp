#include "engine/reward/RewardManager.h"

#include "core/log/Log.h"
#include "core/object/ObjectRef.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardGame.h"
#include "engine/reward/RewardTrigger.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"

namespace ZOR
{
namespace
{
// The event id of the detail's first event trigger, or the invalid id.
StringID groupKeyOf(const RewardDetail& detail)
{
    for (u32 i = 0; i < detail.m_triggers.size(); ++i)
    {
        const RewardTrigger_Base* trigger = detail.m_triggers[i];
        if (trigger && trigger->IsClassCRC(RewardTrigger_Event::GetClassCRCStatic()))
            return static_cast<const RewardTrigger_Event*>(trigger)->m_eventId;
    }
    return StringID();
}
} // namespace

RewardManager::RewardManager()
{
    _instance = this;
}

RewardManager::~RewardManager()
{
    m_rewardsByEvent.clear();
    m_rewardList = nullptr;
    m_templateClient.freeUsedTemplates();
}

void RewardManager::init()
{
    if (m_initialized)
        return;
    initTags();
    m_initialized = true;
}

bool RewardManager::loadLUAFile()
{
    const AliasManager* aliases = AliasManager::getptr();
    TemplateDatabase* database = Singletons::get().m_templateDatabase;
    if (!aliases || !database)
    {
        ZOR_LOG_ERROR("[RewardManager] no %s to load the reward list", aliases ? "template database" : "alias table");
        return false;
    }
    const Path& path = aliases->getContainer().getPath(String8(RewardContainer_Template::Alias));
    if (path.isEmpty())
    {
        ZOR_LOG_INFO("[RewardManager] no reward list: the alias \"%s\" is unknown, no rewards",
                     RewardContainer_Template::Alias);
        return false;
    }
    // The trigger classes must be known before the list is read.
    getRewardFactory();
    const RewardContainer_Template* list =
        database->requestTemplate<RewardContainer_Template>(path, ObjectRef::InvalidRef);
    if (!list)
    {
        ZOR_LOG_ERROR("[RewardManager] the reward list \"%s\" could not be loaded", RewardContainer_Template::Alias);
        return false;
    }
    m_templateClient.addUsedTemplate(path);
    m_rewardList = list;
    const vector<RewardDetail, MemoryId::mId_Vector>& details = list->getDetails();
    for (u32 i = 0; i < details.size(); ++i)
    {
        if (!m_rewardsByEvent[groupKeyOf(details[i])].push_back(&details[i]))
            ZOR_LOG_ERROR("[RewardManager] no memory to group reward 0x%08X", details[i].m_id.getId());
    }
    return true;
}

void RewardManager::initTags()
{
    RewardAdapter* adapter = RewardAdapter::getptr();
    if (!adapter || !adapter->isEnabled())
        return;
    if (!loadLUAFile() || !m_rewardList)
        return;
    const vector<RewardDetail, MemoryId::mId_Vector>& details = m_rewardList->getDetails();
    for (u32 i = 0; i < details.size(); ++i)
    {
        const RewardDetail& detail = details[i];
        adapter->addReward(detail.m_id, detail.m_platformId);
        adapter->setFacebookId(detail.m_platformId, detail.m_facebookId);
        adapter->setGameCenterId(detail.m_platformId, detail.m_gameCenterId);
        m_lockState.insert(detail.m_id, true);
        if (!detail.m_nimbrelAction.isEmpty())
            m_actionState.insert(detail.m_id, 0u);
    }
    adapter->setRewardsReady(true);
}

void RewardManager::update(f32 dt)
{
    (void)dt;
    ++m_updateCount;
    const RewardAdapter* adapter = RewardAdapter::getptr();
    if (!adapter)
        return;
    const Adapter_Savegame* savegame = Singletons::get().m_savegameAdapter;
    const bool canSave = savegame && savegame->canUseSaveSystem();
    if (!canSave && adapter->needsSaveSystemToWork())
        return;
    if (RewardGame::getMainPlayerControllerId() == RewardGame::NoPlayer)
        return;

    const GameStatsManager* stats = GameStatsManager::getptr();
    if (stats && stats->hasChangedThisFrame())
    {
        // The groups come from the events recorded before checking; events
        // recorded by the checks themselves select no further group.
        vector<StringID, MemoryId::mId_Vector> eventIds;
        const GameStatsManager::GlobalEventMap& events = stats->getGlobalEvents();
        eventIds.reserve(events.size());
        for (GameStatsManager::GlobalEventMap::const_iterator it = events.begin(); it != events.end(); ++it)
            eventIds.push_back(it->first);
        for (u32 i = 0; i < eventIds.size(); ++i)
        {
            // The group of the invalid id (rewards without event trigger) is
            // checked once, below, even when an event was recorded under that
            // id: checked twice in a frame, a reward the platform still
            // reports locked would be unlocked and announced twice.
            if (!eventIds[i].isValid())
                continue;
            if (const DetailList* group = m_rewardsByEvent.getValue(eventIds[i]))
                checkUnlockRewards(*group);
        }
        if (const DetailList* group = m_rewardsByEvent.getValue(StringID()))
            checkUnlockRewards(*group);
    }

    if (m_saveRequested && RewardGame::isGameStateLoaded())
    {
        if (!RewardGame::saveGameState(0, 0))
            ZOR_LOG_WARNING("rewards: no game save is installed, the unlocked rewards are not saved");
        m_saveRequested = false;
    }
}

void RewardManager::checkUnlockRewards(const DetailList& details)
{
    RewardAdapter* adapter = RewardAdapter::getptr();
    if (!adapter)
        return;
    for (u32 i = 0; i < details.size(); ++i)
    {
        const RewardDetail* detail = details[i];
        if (!detail)
            continue;
        const StringID id = detail->m_id;
        const bool locked = adapter->isLocked(id);
        const bool* ownLock = m_lockState.getValue(id);
        const bool unlockedHere = ownLock && !*ownLock;
        const bool unlockPath = locked && !(unlockedHere && detail->m_unlockOnce);
        if (!unlockPath)
        {
            const u32* action = m_actionState.getValue(id);
            if (detail->m_nimbrelAction.isEmpty() || (action && *action != 0))
                continue;
        }

        bool hold = true;
        for (u32 t = 0; hold && t < detail->m_triggers.size(); ++t)
        {
            RewardTrigger_Base* trigger = detail->m_triggers[t];
            hold = trigger && trigger->check_reward();
        }
        if (!hold)
            continue;

        if (unlockPath && adapter->unlock(id))
        {
            (void)adapter->shouldNimbrelWait();
            setHasBeenUnlock(id);
            const u32 platformId = adapter->findOrAddPlatformId(id);
            EventAchievementUnlocked event;
            event.setAchievementId(platformId);
            if (EventManager* events = Singletons::get().m_eventManager)
                events->broadcastEvent(&event);
        }
        if (!detail->m_nimbrelAction.isEmpty())
        {
            const u32* action = m_actionState.getValue(id);
            if (!action || *action == 0)
                setHasNimbrelActionBeenUnlocked(id, false);
        }
    }
}

bool RewardManager::setHasBeenUnlock(StringID id)
{
    bool* state = m_lockState.getValue(id);
    if (!state)
        return false;
    *state = false;
    m_saveRequested = true;
    return true;
}

bool RewardManager::setHasNimbrelActionBeenUnlocked(StringID id, bool confirmed)
{
    u32& state = m_actionState[id];
    if (state == 2 || (state == 1 && !confirmed))
        return false;
    state = confirmed ? 2u : 1u;
    m_saveRequested = true;
    return true;
}

void RewardManager::setRewardState(const LockStateMap& lock, const ActionStateMap& action, const LockStateMap& spare)
{
    if (!RewardAdapter::getptr() || !m_rewardList)
        return;
    m_lockState = lock;
    m_actionState = action;
    m_spareState = spare;
}

void RewardManager::resetRewardState()
{
    if (!RewardAdapter::getptr())
        return;
    m_saveRequested = false;
    m_lockState.clear();
    m_actionState.clear();
    m_spareState.clear();
    if (!m_rewardList)
        return;
    const vector<RewardDetail, MemoryId::mId_Vector>& details = m_rewardList->getDetails();
    for (u32 i = 0; i < details.size(); ++i)
        m_lockState.insert(details[i].m_id, true);
}
} // namespace ZOR
