#include "LKF/Basic/LKF_EventHandlersRewards.h"
#include "LKF/Basic/LKF_GameStatsManager.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

using namespace ZOR;

namespace
{
class RewardHandlersTest : public ::testing::Test
{
protected:
    RewardHandlersTest()
    {
        m_previousEvents = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_events;
        LKF_GameStatsManager::create();
        LKF_GameStatsManager::m_singleton->init();
    }
    ~RewardHandlersTest() override
    {
        delete LKF_GameStatsManager::m_singleton;
        Singletons::get().m_eventManager = m_previousEvents;
    }

    static bool recorded(const StringID& id, f32& value)
    {
        return LKF_GameStatsManager::m_singleton->GetGlobalEventFloatValue(id, value);
    }

    EventManager m_events;
    EventManager* m_previousEvents = nullptr;
};

TEST_F(RewardHandlersTest, EachFeatBecomesItsStatisticsEvent)
{
    EXPECT_EQ(LKF_GameStatsManager::m_singleton->getEventHandlerCount(), 9u);

    LKF_EventKeldHealed keld;
    keld.setMissedCount(2);
    LKF_EventTaxiMissionDone taxi;
    taxi.setHitCount(7);
    LKF_EventKingOfTheHill king;
    LKF_EventLaundryBags bags;
    m_events.broadcastEvent(&keld);
    m_events.broadcastEvent(&taxi);
    m_events.broadcastEvent(&king);
    m_events.broadcastEvent(&bags);

    struct Row
    {
        StringID id;
        f32 value;
    };
    const Row rows[] = {
        {StringID("Event_KeldHealed"), 2.0f},
        {StringID("Event_TaxiCompleted"), 7.0f},
        {StringID(0x3741EF2Cu), 0.0f},
        {StringID("Event_LaundryBags"), 0.0f},
    };
    for (const Row& row : rows)
    {
        f32 value = -1.0f;
        EXPECT_TRUE(recorded(row.id, value)) << row.id.getId();
        EXPECT_FLOAT_EQ(value, row.value) << row.id.getId();
    }
    // The heal goes under the hash of its statistics name, which here is
    // not the number another hash gave that name.
    f32 value = 0.0f;
    EXPECT_FALSE(recorded(StringID(0x2932365Fu), value));
}

TEST_F(RewardHandlersTest, APetOrderCountsOnlyWithItsFlag)
{
    LKF_EventPetOrder order;
    m_events.broadcastEvent(&order);
    f32 value = 0.0f;
    EXPECT_FALSE(recorded(StringID("Event_Pet"), value));
    order.setPetting(true);
    m_events.broadcastEvent(&order);
    EXPECT_TRUE(recorded(StringID("Event_Pet"), value));
}

TEST_F(RewardHandlersTest, DestroyedHandlersRecordNothingMore)
{
    delete LKF_GameStatsManager::m_singleton;
    EXPECT_EQ(LKF_GameStatsManager::m_singleton, nullptr);
    LKF_EventPlatoonSaved saved;
    m_events.broadcastEvent(&saved); // no handler left to reach a deleted manager
    for (u32 i = 0; i < m_events.getRegisteredEventCount(); ++i)
        EXPECT_TRUE(m_events.getRegisteredEvent(i).listeners.empty());
    LKF_GameStatsManager::create();
}
} // namespace
