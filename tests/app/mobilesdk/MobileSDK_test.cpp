// The mobile SDK's open-URL dispatch: handlers are asked in registration order
// until one handles the URL; the result is the OR of the answers.

#include "MobileSDK.h"
#include "online/onlineServer/Module.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string g_calls;

int declines(UIApplication*, NSURL*, NSString*, void*)
{
    g_calls += 'a';
    return 0;
}

int handles(UIApplication*, NSURL*, NSString*, void*)
{
    g_calls += 'b';
    return 1;
}

int neverAsked(UIApplication*, NSURL*, NSString*, void*)
{
    g_calls += 'c';
    return 1;
}

int g_pushRegistrations = 0;
void registerPush()
{
    ++g_pushRegistrations;
}

class MobileSDKTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        msdk_Uninit();
        g_calls.clear();
        g_pushRegistrations = 0;
    }
    void TearDown() override { msdk_Uninit(); }
};

TEST_F(MobileSDKTest, OpenURLStopsAtTheFirstHandlerThatHandlesIt)
{
    EXPECT_EQ(msdk_HandleOpenURL(nullptr, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(msdk_RegisterOpenURLHandler(&declines));
    ASSERT_TRUE(msdk_RegisterOpenURLHandler(&handles));
    ASSERT_TRUE(msdk_RegisterOpenURLHandler(&neverAsked));
    EXPECT_EQ(msdk_HandleOpenURL(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(g_calls, "ab");
}

TEST_F(MobileSDKTest, HandlerTableIsBoundedAndEmptiedByUninit)
{
    EXPECT_FALSE(msdk_RegisterOpenURLHandler(nullptr));
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(msdk_RegisterOpenURLHandler(&declines));
    EXPECT_FALSE(msdk_RegisterOpenURLHandler(&handles));
    EXPECT_EQ(msdk_HandleOpenURL(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(g_calls, "aaaaaaaa");

    msdk_Uninit();
    g_calls.clear();
    EXPECT_EQ(msdk_HandleOpenURL(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(g_calls, "");
}

TEST_F(MobileSDKTest, PushRegistrationAsksEveryInterface)
{
    ASSERT_TRUE(Notification_AddPushRegistration(&registerPush));
    ASSERT_TRUE(Notification_AddPushRegistration(&registerPush));
    Notification_RegisterForPush();
    EXPECT_EQ(g_pushRegistrations, 2);
}

TEST_F(MobileSDKTest, SessionModulePausesAndResumesTheSDK)
{
    ZOR::online::MobileSDKModule::pause();
    EXPECT_TRUE(msdk_IsPaused());
    ZOR::online::MobileSDKModule::resume();
    EXPECT_FALSE(msdk_IsPaused());

    ZOR::online::FacebookModule facebook;
    EXPECT_TRUE(facebook.isFullyDisconnected());
    facebook.resume();
    EXPECT_EQ(facebook.getState(), ZOR::online::Module::State_Resume);
    EXPECT_TRUE(facebook.isConnecting());
}
} // namespace
