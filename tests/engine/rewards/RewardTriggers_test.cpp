#include "RewardTestSupport.h"

#include "core/object/ObjectFactory.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardTrigger.h"

#include <limits>

namespace ZOR
{
namespace
{
using RewardTest::StatsFixture;

const StringID kStat("STAT_JUMPS");
const StringID kOther("STAT_OTHER");
const StringID kEvent("EVT_BOSS");

class SumTrigger : public StatsFixture
{
protected:
    SumTrigger()
    {
        m_stats.AddAction(kStat);
        m_stats.AddAction(kOther);
        m_stats.AddPlayer(0);
    }
    void frame(const StringID& id, f32 amount)
    {
        m_stats.postUpdate();
        m_stats.ActionAddValue(id, 0, amount);
    }
};

TEST_F(SumTrigger, AllTimeSumHoldsOnlyInTheFrameItsStatisticChanged)
{
    RewardTrigger_Sum trigger;
    trigger.m_statId = kStat;
    trigger.m_amount = 3;
    frame(kStat, 2.0f);
    EXPECT_FALSE(trigger.check_reward());
    frame(kStat, 1.0f);
    EXPECT_TRUE(trigger.check_reward());
    frame(kOther, 1.0f);
    EXPECT_FALSE(trigger.check_reward());

    trigger.m_exactAmount = true;
    frame(kStat, 1.0f); // 4 is not exactly 3
    EXPECT_FALSE(trigger.check_reward());

    // The reserved statistic never counts.
    const StringID reserved(RewardTrigger_Base::ReservedStatId);
    m_stats.AddAction(reserved);
    frame(reserved, 10.0f);
    EXPECT_EQ(RewardTrigger_Base::GetTotalAmountOfVarType(reserved, 0), -1.0f);
}

TEST_F(SumTrigger, CurrentSessionSumKeepsHoldingUntilReset)
{
    RewardTrigger_Sum trigger;
    trigger.m_statId = kStat;
    trigger.m_amount = 2;
    trigger.m_currentSessionOnly = true;
    frame(kStat, 2.0f);
    EXPECT_TRUE(trigger.check_reward());
    frame(kOther, 1.0f);
    EXPECT_TRUE(trigger.check_reward());
    m_stats.Reset();
    EXPECT_FALSE(trigger.check_reward());
}

// The sums ask different players: the plain sum the main player's index, the
// timed sum the main player's controller id.
TEST_F(SumTrigger, SumsAskTheMainPlayerIndexAndTheTimedSumItsController)
{
    RewardTest::gameState().mainIndex = 1;
    RewardTest::gameState().controller = 2;
    m_stats.AddPlayer(1);
    m_stats.AddPlayer(2);
    RewardTrigger_Sum sum;
    sum.m_statId = kStat;
    sum.m_amount = 3;
    sum.m_currentSessionOnly = true;
    RewardTrigger_SumWithTimer timed;
    timed.m_statId = kStat;
    timed.m_amount = 3;
    timed.m_window = 10.0f;

    m_stats.postUpdate();
    m_stats.ActionAddValue(kStat, 1, 3.0f);
    EXPECT_TRUE(sum.check_reward());
    EXPECT_FALSE(timed.check_reward());
    m_stats.Reset();
    m_stats.ActionAddValue(kStat, 2, 3.0f);
    EXPECT_FALSE(sum.check_reward());
    EXPECT_TRUE(timed.check_reward());
}

struct RingCase
{
    const char* name;
    std::vector<f64> incrementTimes; // one increment of 1 at each time
    u32 jump;                        // then one check after a jump of this size (0: none)
    bool holds;                      // at the last check
};

// Printed by name, so that the listed test names do not hold the case's bytes.
void PrintTo(const RingCase& c, std::ostream* os)
{
    *os << c.name;
}

class TimedSumTrigger : public SumTrigger, public ::testing::WithParamInterface<RingCase>
{
};

TEST_P(TimedSumTrigger, HoldsForAmountIncrementsWithinTheWindow)
{
    const RingCase& c = GetParam();
    RewardTrigger_SumWithTimer trigger;
    trigger.m_statId = kStat;
    trigger.m_amount = 3;
    trigger.m_window = 10.0f;
    bool held = false;
    for (f64 t : c.incrementTimes)
    {
        m_clock.now = t;
        frame(kStat, 1.0f);
        held = trigger.check_reward();
    }
    if (c.jump != 0)
    {
        frame(kStat, static_cast<f32>(c.jump));
        held = trigger.check_reward();
    }
    EXPECT_EQ(held, c.holds);
    EXPECT_EQ(trigger.getStamps().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Ring, TimedSumTrigger,
                         ::testing::Values(RingCase{"ThreeTwoSecondsApart", {100, 102, 104, 106}, 0, true},
                                           RingCase{"ThreeSixSecondsApart", {100, 106, 112, 118}, 0, false},
                                           RingCase{"JumpOfThree", {}, 3, true}, RingCase{"JumpOfTwo", {}, 2, false},
                                           // The zero-filled ring never fires while the clock is
                                           // within the first window.
                                           RingCase{"EarlyClockDoesNotFire", {1, 2, 3, 4}, 0, false}),
                         [](const ::testing::TestParamInfo<RingCase>& info) { return info.param.name; });

TEST_F(SumTrigger, TimedSumFollowsALowerTotalAfterReset)
{
    RewardTrigger_SumWithTimer trigger;
    trigger.m_statId = kStat;
    trigger.m_amount = 3;
    trigger.m_window = 10.0f;
    frame(kStat, 2.0f);
    EXPECT_FALSE(trigger.check_reward());
    EXPECT_EQ(trigger.getLastTotal(), 2u);
    m_stats.Reset();
    frame(kStat, 1.0f);
    EXPECT_FALSE(trigger.check_reward());
    EXPECT_EQ(trigger.getLastTotal(), 1u);
    // Not updated since the reset: no answer, the total seen stays.
    m_stats.Reset();
    EXPECT_FALSE(trigger.check_reward());
    EXPECT_EQ(trigger.getLastTotal(), 1u);

    trigger.free();
    EXPECT_EQ(trigger.getStamps().size(), 0u);

    // Totals beyond the counter's range (a damaged save): a huge one counts as
    // the largest total, NaN as none.
    struct Far
    {
        f32 amount;
        bool holds;
    };
    for (const Far far : {Far{1e10f, true}, Far{std::numeric_limits<f32>::quiet_NaN(), false}})
    {
        SCOPED_TRACE(far.amount);
        m_stats.Reset();
        RewardTrigger_SumWithTimer ring;
        ring.m_statId = kStat;
        ring.m_amount = 3;
        ring.m_window = 10.0f;
        frame(kStat, far.amount);
        EXPECT_EQ(ring.check_reward(), far.holds);
        EXPECT_EQ(ring.getLastTotal(), 0u);
    }

    // A damaged amount would need gigabytes of ring: refused, nothing allocated.
    RewardTrigger_SumWithTimer huge;
    huge.m_statId = kStat;
    huge.m_amount = 0xFFFFFFFFu;
    frame(kStat, 1.0f);
    EXPECT_FALSE(huge.check_reward());
    EXPECT_EQ(huge.getStamps().size(), 0u);
}

struct EventCase
{
    const char* name;
    u32 mode;
    f32 value;
    std::vector<const char*> stringValues;
    bool holds;
};

void PrintTo(const EventCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventTrigger : public StatsFixture, public ::testing::WithParamInterface<EventCase>
{
};

// The frame's events: numbers 10 then 2, texts "boss_b".
TEST_P(EventTrigger, AsksThisFramesEventsByMode)
{
    const EventCase& c = GetParam();
    m_stats.GlobalEvent(kEvent, 10.0f);
    m_stats.GlobalEvent(kEvent, 2.0f);
    m_stats.GlobalEvent(kEvent, StringID("boss_b"));
    RewardTrigger_Event trigger;
    trigger.m_eventId = kEvent;
    trigger.m_mode = c.mode;
    trigger.m_value = c.value;
    trigger.m_stringValue = StringID("boss_b");
    for (const char* text : c.stringValues)
        trigger.m_stringValues.push_back(StringID(text));
    EXPECT_EQ(trigger.check_reward(), c.holds);
    m_stats.postUpdate();
    EXPECT_FALSE(trigger.check_reward());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EventTrigger,
    ::testing::Values(EventCase{"Occurred", 0, 0.0f, {}, true}, EventCase{"TextFromSingleValue", 1, 0.0f, {}, true},
                      // With a list, the single value is ignored.
                      EventCase{"TextListIgnoresSingleValue", 1, 0.0f, {"boss_a", "boss_c"}, false},
                      EventCase{"TextListMatch", 1, 0.0f, {"boss_a", "boss_b"}, true},
                      // Only the latest record (0 from the text event) counts.
                      EventCase{"AtLeastUsesLatestRecord", 2, 5.0f, {}, false},
                      EventCase{"AtMostUsesLatestRecord", 3, 0.0f, {}, true},
                      EventCase{"HasNumberSearchesAll", 4, 10.0f, {}, true},
                      EventCase{"HasNumberMissing", 4, 5.0f, {}, false},
                      EventCase{"UnknownModeNeverHolds", 9, 0.0f, {}, false}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return info.param.name; });

TEST_F(StatsFixture, EventAtLeastSeesOnlyTheLatestNumber)
{
    m_stats.GlobalEvent(kEvent, 10.0f);
    m_stats.GlobalEvent(kEvent, 2.0f);
    RewardTrigger_Event trigger;
    trigger.m_eventId = kEvent;
    trigger.m_mode = RewardTrigger_Event::EventCheck_AtLeast;
    trigger.m_value = 5.0f;
    EXPECT_FALSE(trigger.check_reward());
    m_stats.GlobalEvent(kEvent, 6.0f);
    EXPECT_TRUE(trigger.check_reward());
}

TEST_F(StatsFixture, TimerTriggersNeverHoldWithoutTimers)
{
    for (bool atLeast : {true, false})
    {
        for (bool current : {true, false})
        {
            RewardTrigger_Timer trigger;
            trigger.m_timerId = StringID("TIMER_LEVEL");
            trigger.m_seconds = 0.0f;
            trigger.m_atLeast = atLeast;
            trigger.m_currentSessionOnly = current;
            EXPECT_FALSE(trigger.check_reward()) << atLeast << current;
        }
    }
    RewardTrigger_Timer reserved;
    reserved.m_timerId = StringID(RewardTrigger_Base::ReservedTimerId);
    EXPECT_FALSE(reserved.check_reward());
}

TEST(RewardTriggerFactory, KnowsEveryKindByItsNameHash)
{
    ObjectFactory* factory = getRewardFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, getRewardFactory());
    const std::pair<const char*, u32> classes[] = {
        {"RewardTrigger_Sum", RewardTrigger_Sum::GetClassCRCStatic()},
        {"RewardTrigger_SumWithTimer", RewardTrigger_SumWithTimer::GetClassCRCStatic()},
        {"RewardTrigger_Event", RewardTrigger_Event::GetClassCRCStatic()},
        {"RewardTrigger_Timer", RewardTrigger_Timer::GetClassCRCStatic()},
        {"RewardContainer_Template", RewardContainer_Template::GetClassCRCStatic()},
    };
    for (const auto& [name, classId] : classes)
    {
        EXPECT_EQ(classId, StringID(name).getId()) << name;
        const ObjectFactory::ClassInfo* info = factory->getClassInfo(classId);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_STREQ(info->m_className, name);
    }
    EXPECT_TRUE(RewardTrigger_SumWithTimer::IsClassCRCStatic(RewardTrigger_Sum::GetClassCRCStatic()));
    EXPECT_EQ(factory->getClassInfo(RewardTrigger_Base::GetClassCRCStatic()), nullptr);
}
} // namespace
} // namespace ZOR
