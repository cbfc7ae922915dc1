#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/string/String8.h"
#include "core/system/NameGenerator.h"
#include "core/system/SystemInfo.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZOR;

namespace
{
bool isDateTime(const std::string& text)
{
    if (text.size() != 11 || text[2] != '-' || text[5] != '_' || text[8] != '-')
        return false;
    for (size_t i : {0, 1, 3, 4, 6, 7, 9, 10})
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

class FixedTimeAdapter : public SystemAdapter_iOS
{
public:
    String8 dateTime() const override { return String8("12-31_23-59"); }
};
} // namespace

TEST(SystemAdapter_iOS, UserAndDateTexts)
{
    SystemAdapter_iOS adapter;
    EXPECT_STREQ(adapter.userName().cStr(), "unknown user");
    EXPECT_TRUE(isDateTime(adapter.dateTime().cStr())) << adapter.dateTime().cStr();
}

TEST(SystemAdapter_iOS, RegistersAsInstanceAndSystemInfoWhileAlive)
{
    {
        FixedTimeAdapter adapter;
        EXPECT_EQ(TemplateSingleton<SystemAdapter>::getptr(), &adapter);
        EXPECT_EQ(SystemInfo::getProvider(), &adapter);
        EXPECT_STREQ(NameGenerator::getName(String8("shot")).cStr(), "shot_unknown user_12-31_23-59");
    }
    EXPECT_EQ(TemplateSingleton<SystemAdapter>::getptr(), nullptr);
    EXPECT_EQ(SystemInfo::getProvider(), nullptr);
}

TEST(SystemAdapter_iOS, PreinitializeMakesTheInputAdapterOnce)
{
    Singletons& registry = *Singletons::m_this;
    ASSERT_EQ(registry.m_inputAdapter, nullptr);
    SystemAdapter_iOS adapter;
    EXPECT_EQ(adapter.preinitialize(), 0);
    InputAdapter* input = registry.m_inputAdapter;
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(InputAdapter::getptr(), input);
    EXPECT_EQ(input->getGamePadCount(), 1u); // the touch screen's pad

    // A second call keeps the first adapter as the instance and in its slot.
    EXPECT_EQ(adapter.preinitialize(), 0);
    EXPECT_EQ(registry.m_inputAdapter, input);
    EXPECT_EQ(InputAdapter::getptr(), input);

    delete registry.m_inputAdapter;
    registry.m_inputAdapter = nullptr;
    EXPECT_EQ(InputAdapter::getptr(), nullptr);
}
