// The application's engine shell coming back to the foreground, over the
// game's network services in a headless frame loop (the online tests'
// harness: the mobile SDK module's SDK calls scripted).

#include "../../mobile/support/OnlineServicesHarness.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "common/Init.h"
#include "common/social/GameCenterBinding.h"
#include "common/social/SocialConnection.h"
#include "core/string/String8.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "platform/gamecenter/GameCenter.h"
#include "platform/shell/ShellRunLoop.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
using OnlineTest::s_onlineTestKey;
using OnlineTest::ScopedVariable;
using OnlineTest::ScriptedSdk;

// The SDK's social networks and game-centre binding as a new launch has
// them, the networks registered.
void resetSdkSocial()
{
    MobileSDKAPI::GameCenterBindings::ResetForTests();
    MobileSDKAPI::SocialConnection::ResetForTests();
}

class OnlineModules : public ::testing::Test, protected OnlineTest::OnlineServicesHarness
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        // This thread plays the application's main thread, whatever an
        // earlier test of the program made it.
        ShellRunLoop::setMainThread();
        GameCenter::reset();
        resetSdkSocial();
        MSDK_Internal_Social_Init();
        m_savedEvents = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &events;
        install();
    }
    void TearDown() override
    {
        uninstall();
        Singletons::m_this->m_eventManager = m_savedEvents;
        GameCenter::reset();
        resetSdkSocial();
        String8::deleteThreadsData();
    }

    EventManager events;
    EventManager* m_savedEvents = nullptr;
};

using M = online::OLS_ModuleManager_LKF;
} // namespace

// The shell's return to the foreground resumes the social-network module of
// the network services, besides the mobile SDK.
TEST_F(OnlineModules, ForegroundResumesTheSocialNetworkModule)
{
    ScopedVariable key("ZOR_MSDK_DB_KEY", s_onlineTestKey);
    start();
    services.update();
    auto* facebook = dynamic_cast<online::FacebookModule*>(module(&M::facebookModuleIndex));
    ASSERT_NE(facebook, nullptr);
    ASSERT_EQ(facebook->getCancelCountdown(), -1);
    MXL_IOSEngine::setForeground();
    EXPECT_EQ(facebook->getCancelCountdown(), online::FacebookModule::ResumeCancelSteps);
    EXPECT_EQ(ScriptedSdk::calls.back(), "resume");
    EXPECT_EQ(MXL_IOSEngine::m_isForeground, 1u);
    MXL_IOSEngine::resetState();
}
} // namespace ZOR
