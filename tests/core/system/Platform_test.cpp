#include "core/string/String8.h"
#include "core/system/Platform.h"

#include <gtest/gtest.h>

using namespace ZOR;

TEST(Platform, TableHoldsTwelvePlatformsAndAnEndEntry)
{
    const char* names[] = {"PC",   "X360", "PS3",   "CTR",     "WII", "EMUWII",
                           "VITA", "WIIU", "ORBIS", "DURANGO", "IOS", "ANDROID"};
    u32 count = 0;
    const PlatformDef* table = getPlatformsInfo(&count);
    ASSERT_EQ(count, 12u);
    for (u32 i = 0; i < count; ++i)
    {
        EXPECT_EQ(table[i].m_id, i);
        EXPECT_STREQ(table[i].m_name.cStr(), names[i]);
        EXPECT_EQ(Platform::findPlatform(i), i);
    }
    EXPECT_EQ(table[12].m_id, 0xFFFFFFFFu);
    EXPECT_EQ(table[12].m_name.getLen(), 0u);
    EXPECT_EQ(getPlatformsInfo(), table); // built once
}

TEST(Platform, LookupsAndComparisons)
{
    const Platform current = Platform::current();
    EXPECT_STREQ(current.getString().cStr(), "IOS");
    EXPECT_EQ(current.getId(), 10u);
    EXPECT_TRUE(current == Platform::IOS);
    EXPECT_TRUE(current != Platform::PC);

    const Platform unknown(static_cast<Platform::Id>(42));
    EXPECT_EQ(unknown.getIndex(), 0xFFFFFFFFu);
    EXPECT_FALSE(unknown.isValid());
    EXPECT_EQ(Platform::findPlatform(Platform::InvalidPlatformValue), Platform::InvalidIndex);
    // A platform without entry answers with the end entry.
    EXPECT_EQ(unknown.getId(), Platform::InvalidPlatformValue);
    EXPECT_STREQ(unknown.getString().cStr(), "");
    EXPECT_EQ(Platform().getIndex(), 0xFFFFFFFFu);

    Platform copy;
    copy = Platform::find(Platform::WIIU);
    EXPECT_EQ(copy.getIndex(), 7u);
    EXPECT_STREQ(copy.getString().cStr(), "WIIU");
}
