#include "online/onlineServer/Module.h"

#include "MobileSDK.h"
#include "common/social/SocialConnection.h"
#include "core/log/Log.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/online/ModuleManager.h"
#include "engine/singleton/Singletons.h"
#include "online/onlineServer/Facebook/FacebookModule.h"
#include "online/onlineServer/GameCenterModule.h"
#include "platform/system/DatabaseKeySetting.h"

#include <string>

namespace ZOR::online
{
u32 MobileSDKModule::s_sessionCount = 0;

namespace
{
void sdkModuleInit(const char* databaseKey)
{
    msdk_InitializationFields fields{};
    fields.minimalLogLevel = 5;
    fields.mode = 0;
    fields.databaseKey = databaseKey;
    msdk_Init(&fields);
}

i32 sdkModuleStatusAutoConnect()
{
    return i32(SocialConnection_StatusAutoConnect());
}

bool sdkModuleIsConnected(i32 network)
{
    return SocialConnection_IsConnected(msdk_Service(network));
}

void sdkModuleBroadcast(Event& event)
{
    Singletons* registry = Singletons::m_this;
    if (registry && registry->m_eventManager)
        registry->m_eventManager->broadcastEvent(&event);
}

Module* sdkModuleManagedModule(i32 OLS_ModuleManager_LKF::*index)
{
    OLS_ModuleManager_LKF* manager = getModuleManager();
    return manager ? manager->getModule(manager->*index) : nullptr;
}

constexpr i32 kSdkNetworkFacebook = 1;
constexpr i32 kSdkNetworkGameCenter = 2;
constexpr i32 kSdkStatusInProgress = 1;
constexpr i32 kSdkStatusEnded = 2;
} // namespace

const MobileSDKModule::SdkFunctions& MobileSDKModule::realSdk()
{
    static const SdkFunctions functions{&sdkModuleInit,
                                        &msdk_Uninit,
                                        &SocialConnection_CallAutoConnect,
                                        &sdkModuleStatusAutoConnect,
                                        &SocialConnection_ReleaseAutoConnect,
                                        &sdkModuleIsConnected,
                                        &msdk_Pause,
                                        &msdk_Resume};
    return functions;
}

void MobileSDKModule::pause()
{
    EventStopSession stop;
    sdkModuleBroadcast(stop);
    sdk().pause();
}

void MobileSDKModule::resume()
{
    sdk().resume();
    ++s_sessionCount;
    EventStartSession start;
    sdkModuleBroadcast(start);
    if (!sdk().isConnected(kSdkNetworkGameCenter))
        return;
    Module* gameCenter = sdkModuleManagedModule(&OLS_ModuleManager_LKF::gameCenterModuleIndex);
    if (gameCenter && !gameCenter->isConnected())
        gameCenter->connect(true);
}

void MobileSDKModule::init()
{
    Module::init();
    // The key is a setting of this machine: read here, handed to the SDK,
    // never logged.
    std::string key;
    if (!DatabaseKeySetting::read(key))
        ZOR_LOG_ERROR("[MobileSDKModule] no database key: the mobile SDK is not initialised");
    sdk().init(key.c_str());
    setState(State_Connecting);
}

void MobileSDKModule::release()
{
    Module::release();
    sdk().uninit();
}

void MobileSDKModule::updateConnecting()
{
    if (m_autoConnectDone)
        return;
    if (!m_autoConnectStarted)
    {
        m_autoConnectStarted = true;
        sdk().callAutoConnect();
        return;
    }
    const i32 status = sdk().statusAutoConnect();
    if (status == kSdkStatusInProgress)
        return;
    if (status == kSdkStatusEnded)
    {
        if (sdk().isConnected(kSdkNetworkFacebook))
        {
            if (auto* facebook =
                    dynamic_cast<FacebookModule*>(sdkModuleManagedModule(&OLS_ModuleManager_LKF::facebookModuleIndex)))
            {
                facebook->setHasSession(true);
                facebook->setState(State_Connecting);
            }
        }
        if (sdk().isConnected(kSdkNetworkGameCenter))
        {
            if (auto* gameCenter = dynamic_cast<GameCenterModule*>(
                    sdkModuleManagedModule(&OLS_ModuleManager_LKF::gameCenterModuleIndex)))
            {
                gameCenter->setSignedIn(true);
                gameCenter->setState(State_Connecting);
            }
        }
    }
    sdk().releaseAutoConnect();
    m_autoConnectDone = true;
    setState(State_Connected);
}

} // namespace ZOR::online
