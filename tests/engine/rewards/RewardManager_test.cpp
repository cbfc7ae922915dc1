#include "MemoryFileManager.h"
#include "RewardTestSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardManager.h"
#include "engine/reward/RewardTrigger.h"

#include <initializer_list>
#include <string>

namespace ZOR
{
namespace
{
using namespace RewardTest;

const StringID kHits("STAT_HITS");
const StringID kBoss("EVT_BOSS");
const Path kListPath("enginedata/rewards/rewardlist.tpl");

class ForgetfulRewardAdapter : public RecordingRewardAdapter
{
public:
    void forget(StringID id) { m_rewards.erase(id); }
    // A platform that takes the unlock but still reports the reward locked
    // for a while.
    bool isLocked(StringID id) const override { return reportsLocked || RecordingRewardAdapter::isLocked(id); }
    bool reportsLocked = false;
};

RewardTrigger_Base* sum(const StringID& stat, u32 amount)
{
    RewardTrigger_Sum* trigger = new RewardTrigger_Sum();
    trigger->m_statId = stat;
    trigger->m_amount = amount;
    return trigger;
}

RewardTrigger_Base* occurred(const StringID& event)
{
    RewardTrigger_Event* trigger = new RewardTrigger_Event();
    trigger->m_eventId = event;
    return trigger;
}

struct RewardEntry
{
    const char* id;
    u32 platformId;
    std::initializer_list<RewardTrigger_Base*> triggers;
    bool unlockOnce = false;
    const char* nimbrelAction = "";
};

// The cooked bytes of a list, as the template database reads them.
std::string cook(std::initializer_list<RewardEntry> entries)
{
    RewardContainer_Template list;
    for (const RewardEntry& entry : entries)
    {
        RewardDetail detail;
        detail.m_id = StringID(entry.id);
        detail.m_platformId = entry.platformId;
        detail.m_unlockOnce = entry.unlockOnce;
        detail.m_nimbrelAction = String8(entry.nimbrelAction);
        detail.m_facebookId = String8(std::to_string(1000 + entry.platformId).c_str());
        detail.m_gameCenterId = String8(std::to_string(2000 + entry.platformId).c_str());
        for (RewardTrigger_Base* trigger : entry.triggers)
            detail.m_triggers.push_back(trigger);
        // The list keeps its own copy; this detail frees the originals.
        list.m_details.push_back(detail);
    }
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(RewardContainer_Template::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    list.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

class RewardManagerTest : public StatsFixture
{
protected:
    RewardManagerTest()
    {
        Singletons& registry = Singletons::get();
        m_previousDatabase = registry.m_templateDatabase;
        m_previousEvents = registry.m_eventManager;
        m_previousSavegame = registry.m_savegameAdapter;
        m_database.addLoadFlags(TemplateDatabase::LoadFlag_Binary);
        registry.m_templateDatabase = &m_database;
        registry.m_eventManager = &m_events;
        registry.m_savegameAdapter = &m_savegame;
        m_events.registerEvent(EventAchievementUnlocked::GetClassCRCStatic(), &m_listener);
        aliasSlot slot;
        slot.m_path = kListPath;
        m_aliases.getContainer().setSlot(String8("rewardlist"), slot);
        m_stats.AddAction(kJumps);
        m_stats.AddAction(kHits);
        m_stats.AddPlayer(0);
    }
    ~RewardManagerTest() override
    {
        delete m_rewards;
        Singletons& registry = Singletons::get();
        registry.m_templateDatabase = m_previousDatabase;
        registry.m_eventManager = m_previousEvents;
        registry.m_savegameAdapter = m_previousSavegame;
    }

    void start(const std::string& cooked)
    {
        m_files.put(kListPath, cooked);
        m_rewards = new RewardManager();
        m_rewards->init();
    }
    // One frame: the statistic raised, the rewards checked, the frame cleared.
    void frame(const StringID& stat, f32 amount = 1.0f, const StringID& event = StringID())
    {
        if (stat.isValid())
            m_stats.ActionAddValue(stat, 0, amount);
        if (event.isValid())
            m_stats.GlobalEvent(event, 1.0f);
        m_rewards->update(0.016f);
        m_stats.postUpdate();
    }
    bool lockedHere(const char* id) const
    {
        const bool* state = m_rewards->getLockState().getValue(StringID(id));
        return state && *state;
    }

    InMemoryFileManager m_files;
    TemplateDatabase m_database;
    EventManager m_events;
    AliasManager m_aliases;
    ReadySavegame m_savegame;
    ForgetfulRewardAdapter m_adapter;
    AchievementListener m_listener;
    RewardManager* m_rewards = nullptr;
    TemplateDatabase* m_previousDatabase = nullptr;
    EventManager* m_previousEvents = nullptr;
    Adapter_Savegame* m_previousSavegame = nullptr;
};

TEST_F(RewardManagerTest, StatisticUnlocksTheRewardBroadcastsOnceAndSaves)
{
    start(cook({{"ACH_JUMPER", 7, {sum(kJumps, 3)}}}));
    EXPECT_TRUE(m_adapter.areRewardsReady());
    EXPECT_EQ(m_adapter.getRewardPlateform(StringID("ACH_JUMPER")), 7u);
    EXPECT_EQ(m_adapter.facebook[7], "1007");
    EXPECT_EQ(m_adapter.gameCenter[7], "2007");
    EXPECT_TRUE(lockedHere("ACH_JUMPER"));

    frame(kJumps, 2.0f);
    EXPECT_TRUE(m_listener.ids.empty());
    frame(kJumps, 1.0f);
    EXPECT_EQ(m_listener.ids, std::vector<u32>{7u});
    EXPECT_FALSE(lockedHere("ACH_JUMPER"));
    EXPECT_EQ(gameState().saves, 1u);
    EXPECT_FALSE(m_rewards->isSaveRequested());

    // The platform reports it unlocked: never unlocked again.
    frame(kJumps, 1.0f);
    EXPECT_EQ(m_listener.ids.size(), 1u);
    EXPECT_EQ(m_adapter.unlockCalls[StringID("ACH_JUMPER").getId()], 1u);
}

TEST_F(RewardManagerTest, RewardWithoutTriggersUnlocksInTheFirstChangedFrame)
{
    start(cook({{"ACH_FREE", 4, {}}}));
    m_rewards->update(0.016f); // nothing changed yet
    EXPECT_TRUE(m_listener.ids.empty());
    frame(kHits);
    EXPECT_EQ(m_listener.ids, std::vector<u32>{4u});
}

// A global event recorded under the invalid id selects no group of its own:
// the rewards without event trigger are checked once in that frame, so one
// the platform still reports locked is unlocked and announced once.
TEST_F(RewardManagerTest, AnEventUnderTheInvalidIdChecksTheRewardsWithoutEventOnce)
{
    start(cook({{"ACH_FREE", 4, {}}}));
    m_adapter.reportsLocked = true;
    m_stats.GlobalEvent(StringID(), 1.0f);
    m_rewards->update(0.016f);
    m_stats.postUpdate();
    EXPECT_EQ(m_listener.ids, std::vector<u32>{4u});
    EXPECT_EQ(m_adapter.unlockCalls[StringID("ACH_FREE").getId()], 1u);
}

TEST_F(RewardManagerTest, RewardIsGroupedByItsFirstEventTrigger)
{
    start(cook({{"ACH_BOSS", 2, {sum(kHits, 1), occurred(kBoss)}},
                {"ACH_OTHER", 8, {occurred(StringID("EVT_OTHER")), occurred(kBoss)}},
                {"ACH_PLAIN", 3, {sum(kJumps, 100)}}}));
    ASSERT_NE(m_rewards->getGroup(kBoss), nullptr);
    EXPECT_EQ(m_rewards->getGroup(kBoss)->size(), 1u);
    ASSERT_NE(m_rewards->getGroup(StringID("EVT_OTHER")), nullptr);
    EXPECT_EQ(m_rewards->getGroup(StringID("EVT_OTHER"))->size(), 1u);
    ASSERT_NE(m_rewards->getGroup(StringID()), nullptr);
    EXPECT_EQ(m_rewards->getGroup(StringID())->size(), 1u);

    // The statistic alone does not select the group...
    frame(kHits);
    EXPECT_EQ(m_adapter.unlockCalls.count(StringID("ACH_BOSS").getId()), 0u);
    // ...the event does, and the sum holds in the same frame.
    frame(kHits, 1.0f, kBoss);
    EXPECT_EQ(m_listener.ids, std::vector<u32>{2u});
}

TEST_F(RewardManagerTest, NothingIsCheckedWithoutSavesOrMainController)
{
    start(cook({{"ACH_JUMPER", 7, {sum(kJumps, 1)}}}));
    m_savegame.setInitialized(false);
    frame(kJumps);
    gameState().controller = RewardGame::NoPlayer;
    m_savegame.setInitialized(true);
    frame(kJumps);
    EXPECT_TRUE(m_listener.ids.empty());

    // An adapter that needs no save system ignores its state.
    gameState().controller = 0;
    m_savegame.setInitialized(false);
    m_adapter.needsSave = false;
    frame(kJumps);
    EXPECT_EQ(m_listener.ids, std::vector<u32>{7u});
}

TEST_F(RewardManagerTest, SaveWaitsForALoadedGameState)
{
    start(cook({{"ACH_JUMPER", 7, {sum(kJumps, 1)}}}));
    gameState().gameStateLoaded = false;
    frame(kJumps);
    EXPECT_TRUE(m_rewards->isSaveRequested());
    EXPECT_EQ(gameState().saves, 0u);
    gameState().gameStateLoaded = true;
    m_rewards->update(0.016f);
    EXPECT_EQ(gameState().saves, 1u);
    EXPECT_FALSE(m_rewards->isSaveRequested());
}

TEST_F(RewardManagerTest, FailedUnlockRetriesAndUnlockOnceStopsRepeats)
{
    start(cook({{"ACH_AGAIN", 1, {sum(kJumps, 1)}}, {"ACH_ONCE", 2, {sum(kJumps, 1)}, true}}));
    m_adapter.failUnlock = true;
    frame(kJumps);
    EXPECT_TRUE(lockedHere("ACH_AGAIN"));
    EXPECT_FALSE(m_rewards->isSaveRequested());
    EXPECT_TRUE(m_listener.ids.empty());

    m_adapter.failUnlock = false;
    frame(kJumps);
    EXPECT_EQ(m_listener.ids, (std::vector<u32>{1u, 2u}));

    // The platform forgets both: only the one without unlockOnce is unlocked again.
    m_adapter.unlocked.clear();
    frame(kJumps);
    EXPECT_EQ(m_listener.ids, (std::vector<u32>{1u, 2u, 1u}));
}

TEST_F(RewardManagerTest, UnknownPlatformIdIsAnnouncedAsZero)
{
    start(cook({{"ACH_LOST", 9, {}}}));
    m_adapter.forget(StringID("ACH_LOST"));
    frame(kJumps);
    EXPECT_EQ(m_listener.ids, std::vector<u32>{0u});
    EXPECT_EQ(m_adapter.getRewardPlateform(StringID("ACH_LOST")), 0u);
}

TEST_F(RewardManagerTest, OnlineActionIsMarkedOnceEvenWhenThePlatformHasTheReward)
{
    start(cook({{"ACH_ACT", 5, {sum(kJumps, 1)}, false, "beat_boss"}, {"ACH_NONE", 6, {sum(kJumps, 1)}}}));
    EXPECT_EQ(m_rewards->getActionState().size(), 1u);
    m_adapter.unlocked[StringID("ACH_ACT").getId()] = true;
    m_adapter.unlocked[StringID("ACH_NONE").getId()] = true;
    frame(kJumps);
    EXPECT_TRUE(m_listener.ids.empty());
    EXPECT_EQ(*m_rewards->getActionState().getValue(StringID("ACH_ACT")), 1u);
    EXPECT_TRUE(m_rewards->isSaveRequested() || gameState().saves == 1u);

    // The action's state machine: 0 -> 1 -> 2, never back.
    const StringID id("ACH_X");
    EXPECT_TRUE(m_rewards->setHasNimbrelActionBeenUnlocked(id, false));
    EXPECT_FALSE(m_rewards->setHasNimbrelActionBeenUnlocked(id, false));
    EXPECT_TRUE(m_rewards->setHasNimbrelActionBeenUnlocked(id, true));
    EXPECT_FALSE(m_rewards->setHasNimbrelActionBeenUnlocked(id, true));
    EXPECT_EQ(*m_rewards->getActionState().getValue(id), 2u);
    EXPECT_FALSE(m_rewards->setHasBeenUnlock(StringID("ACH_UNKNOWN")));
    EXPECT_EQ(m_rewards->getLockState().getValue(StringID("ACH_UNKNOWN")), nullptr);
}

TEST_F(RewardManagerTest, ResetRelocksAndRestoreTakesTheSavedMaps)
{
    start(cook({{"ACH_A", 1, {sum(kJumps, 1)}, false, "act"}, {"ACH_B", 2, {}}}));
    gameState().gameStateLoaded = false;
    frame(kJumps);
    EXPECT_FALSE(lockedHere("ACH_A"));
    EXPECT_TRUE(m_rewards->isSaveRequested());

    // Through the statistics' save record.
    GameStatsManager::SaveSession save;
    ASSERT_TRUE(m_stats.backupSaveSession(&save, 0));
    EXPECT_FALSE(*save.m_rewardLockState.getValue(StringID("ACH_A")));

    m_stats.Reset();
    EXPECT_TRUE(lockedHere("ACH_A"));
    EXPECT_TRUE(lockedHere("ACH_B"));
    EXPECT_EQ(m_rewards->getActionState().size(), 0u);
    EXPECT_FALSE(m_rewards->isSaveRequested());

    // Unknown ids are taken as they are.
    save.m_rewardLockState.insert(StringID("ACH_GONE"), false);
    ASSERT_TRUE(m_stats.setSaveSessionFromSave(&save, 0));
    EXPECT_FALSE(lockedHere("ACH_A"));
    EXPECT_NE(m_rewards->getLockState().getValue(StringID("ACH_GONE")), nullptr);
    EXPECT_EQ(*m_rewards->getActionState().getValue(StringID("ACH_A")), 1u);
}

TEST_F(RewardManagerTest, MissingListRegistersNothing)
{
    // No file under the alias's path; then no alias at all.
    m_rewards = new RewardManager();
    m_rewards->init();
    EXPECT_FALSE(m_adapter.areRewardsReady());
    EXPECT_EQ(m_adapter.getRewardCount(), 0u);
    EXPECT_EQ(m_rewards->getGroupCount(), 0u);
    frame(kJumps);
    EXPECT_TRUE(m_listener.ids.empty());

    // State restored before any list is loaded is ignored.
    RewardManager::LockStateMap lock;
    lock.insert(StringID("ACH_A"), false);
    m_rewards->setRewardState(lock, RewardManager::ActionStateMap(), RewardManager::LockStateMap());
    EXPECT_EQ(m_rewards->getLockState().size(), 0u);

    m_aliases.getContainer().clear();
    EXPECT_FALSE(m_rewards->loadLUAFile());
}

TEST_F(RewardManagerTest, DisabledAdapterLoadsNothing)
{
    m_adapter.init(false);
    start(cook({{"ACH_A", 1, {}}}));
    EXPECT_EQ(m_rewards->getRewardList(), nullptr);
    EXPECT_FALSE(m_adapter.areRewardsReady());
}
} // namespace
} // namespace ZOR
