// The application's engine shell coming back to the foreground, over the
// game's network services in a headless frame loop (the online tests'
// harness: the mobile SDK module's SDK calls scripted).

#include "../../mobile/support/OnlineModulesFixture.h"
#include "appFramework/iOS/shell/MXL_IOSEngine.h"
#include "online/onlineServer/Facebook/FacebookModule.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
using OnlineTest::s_onlineTestKey;
using OnlineTest::ScopedVariable;
using OnlineTest::ScriptedSdk;

using OnlineModules = OnlineTest::OnlineModulesFixture;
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
