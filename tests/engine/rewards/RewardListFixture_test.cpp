#include "cook/RewardListWriter.h"

#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/reward/RewardContainer_Template.h"
#include "engine/reward/RewardTrigger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace ZOR
{
namespace
{
std::string readData(const char* name)
{
    std::ifstream in(ZOR::Test::testDataFolder() + "/rewards/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RewardListFixture : public ::testing::Test
{
protected:
    RewardListFixture() { String8::createThreadsData(); }
    ~RewardListFixture() override { String8::deleteThreadsData(); }

    std::unique_ptr<RewardContainer_Template> read(const std::string& bytes)
    {
        getRewardFactory();
        ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
        TemplateObj* loaded = TemplateDatabase::readTemplate(
            archive, Path("rewardlist.tpl"), TemplateDatabase::classInfoOf<RewardContainer_Template>(), nullptr);
        return std::unique_ptr<RewardContainer_Template>(static_cast<RewardContainer_Template*>(loaded));
    }
};

// The committed fixture is what the cooking tool writes from its description.
TEST_F(RewardListFixture, CookedFixtureMatchesItsDescription)
{
    const std::string fixture = readData("rewardlist.tpl");
    ASSERT_FALSE(fixture.empty());
    std::vector<u8> cooked;
    std::string error;
    ASSERT_TRUE(Cook::cookRewardList(readData("rewardlist.json"), "rewardlist.json", cooked, error)) << error;
    EXPECT_EQ(std::string(cooked.begin(), cooked.end()), fixture);
}

TEST_F(RewardListFixture, FixtureLoadsEveryDetailAndTrigger)
{
    std::unique_ptr<RewardContainer_Template> list = read(readData("rewardlist.tpl"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->m_trailingFlag);
    ASSERT_EQ(list->m_details.size(), 3u);

    const RewardDetail& first = list->m_details[0];
    EXPECT_EQ(first.m_id, StringID("ACH_FIRST_STEPS"));
    EXPECT_FALSE(first.m_secondaryId.isValid());
    EXPECT_EQ(first.m_platformId, 1u);
    EXPECT_STREQ(first.m_facebookId.cStr(), "1001");
    EXPECT_STREQ(first.m_gameCenterId.cStr(), "2001");
    ASSERT_EQ(first.m_triggers.size(), 1u);
    ASSERT_TRUE(first.m_triggers[0]->IsClassCRC(RewardTrigger_Sum::GetClassCRCStatic()));
    const auto* sum = static_cast<const RewardTrigger_Sum*>(first.m_triggers[0]);
    EXPECT_EQ(sum->m_statId, StringID("STAT_JUMPS"));
    EXPECT_EQ(sum->m_amount, 3u);

    const RewardDetail& boss = list->m_details[1];
    EXPECT_EQ(boss.m_secondaryId, StringID("ACH_BOSS_ALT"));
    EXPECT_TRUE(boss.m_unlockOnce);
    EXPECT_STREQ(boss.m_nimbrelAction.cStr(), "beat_boss");
    ASSERT_EQ(boss.m_triggers.size(), 2u);
    ASSERT_EQ(boss.m_triggers[1]->GetObjectClassCRC(), RewardTrigger_Event::GetClassCRCStatic());
    const auto* event = static_cast<const RewardTrigger_Event*>(boss.m_triggers[1]);
    EXPECT_EQ(event->m_eventId, StringID("EVT_BOSS"));
    EXPECT_EQ(event->m_mode, static_cast<u32>(RewardTrigger_Event::EventCheck_HasText));
    EXPECT_EQ(event->m_stringValue, StringID("boss_a"));
    ASSERT_EQ(event->m_stringValues.size(), 2u);
    EXPECT_EQ(event->m_stringValues[1], StringID("boss_c"));

    const RewardDetail& fast = list->m_details[2];
    ASSERT_EQ(fast.m_triggers.size(), 2u);
    ASSERT_EQ(fast.m_triggers[0]->GetObjectClassCRC(), RewardTrigger_SumWithTimer::GetClassCRCStatic());
    const auto* timed = static_cast<const RewardTrigger_SumWithTimer*>(fast.m_triggers[0]);
    EXPECT_EQ(timed->m_statId, StringID("STAT_COINS"));
    EXPECT_EQ(timed->m_window, 10.0f);
    ASSERT_EQ(fast.m_triggers[1]->GetObjectClassCRC(), RewardTrigger_Timer::GetClassCRCStatic());
    const auto* timer = static_cast<const RewardTrigger_Timer*>(fast.m_triggers[1]);
    EXPECT_EQ(timer->m_seconds, 60.0f);
    EXPECT_FALSE(timer->m_atLeast);
}

TEST_F(RewardListFixture, DamagedListFailsCleanly)
{
    const std::string fixture = readData("rewardlist.tpl");
    ASSERT_GT(fixture.size(), 40u);
    // Cut inside the details, and a trigger class id nobody registered.
    EXPECT_EQ(read(fixture.substr(0, fixture.size() / 2)), nullptr);
    std::string unknown = fixture;
    const std::string sumId = []
    {
        const u32 id = RewardTrigger_Sum::GetClassCRCStatic();
        return std::string{static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
                           static_cast<char>(id)};
    }();
    const size_t at = unknown.find(sumId);
    ASSERT_NE(at, std::string::npos);
    unknown[at] = static_cast<char>(unknown[at] ^ 0x5A);
    EXPECT_EQ(read(unknown), nullptr);
}

TEST(RewardListCooking, RefusesUnknownFieldsAndClasses)
{
    String8::createThreadsData();
    std::vector<u8> bytes;
    std::string error;
    EXPECT_FALSE(Cook::cookRewardList("{\"details\": [{\"idd\": \"X\"}]}", "list", bytes, error));
    EXPECT_NE(error.find("idd"), std::string::npos) << error;
    EXPECT_FALSE(
        Cook::cookRewardList("{\"details\": [{\"triggers\": [{\"class\": \"Nope\"}]}]}", "list", bytes, error));
    EXPECT_FALSE(Cook::cookRewardList("[1,", "list", bytes, error));
    String8::deleteThreadsData();
}

TEST(RewardDetailCopy, CopyOwnsItsOwnTriggers)
{
    String8::createThreadsData();
    {
        RewardDetail original;
        original.m_id = StringID("ACH");
        RewardTrigger_Sum* trigger = new RewardTrigger_Sum();
        trigger->m_statId = StringID("STAT");
        trigger->m_amount = 4;
        original.m_triggers.push_back(trigger);
        RewardDetail copy(original);
        ASSERT_EQ(copy.m_triggers.size(), 1u);
        EXPECT_NE(copy.m_triggers[0], original.m_triggers[0]);
        EXPECT_EQ(static_cast<RewardTrigger_Sum*>(copy.m_triggers[0])->m_amount, 4u);
        RewardDetail assigned;
        assigned = copy;
        EXPECT_EQ(assigned.m_triggers.size(), 1u);
    } // each frees its own (ASan reports a double free otherwise)
    String8::deleteThreadsData();
}
} // namespace
} // namespace ZOR
