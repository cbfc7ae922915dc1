#include "common/social/SocialConnection.h"

#include "common/Init.h"
#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/social/FacebookBinding.h"
#include "common/social/GameCenterBinding.h"
#include "common/social/SinaWeibo.h"
#include "common/social/UserProfileManager.h"

#include <atomic>
#include <cstring>
#include <string>

namespace MobileSDKAPI
{
// Lives as long as the process: detached workers may read it while it ends.
SocialNetworkMap& s_networkInterfaces = *new SocialNetworkMap;

namespace
{
std::atomic<bool> g_socialConnectionInit{false};
std::atomic<bool> g_socialConnectionAutoconnected{false};

const char* const kSocialTag = "Social";

// Whether a product switch allows the network: the preference is missing or
// is not exactly "0", and the service switches do not disable it.
bool socialConnectionEnabled(const char* preference, msdk_Service service)
{
    std::string value;
    const bool present = Init::s_ProductPreferences.GetValue(preference, value);
    if (present && value == "0")
        return false;
    const auto it = Init::s_services.find(service);
    return it == Init::s_services.end() || it->second;
}

// The network's connection table when it is registered and has the entry;
// logs the two failures.
msdk_ConnectionInterface* socialConnectionTable(msdk_Service service, const char* function, const char* entry,
                                                bool hasEntry(const msdk_ConnectionInterface*))
{
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr)
    {
        Common_LogT(kSocialTag, MSDK_LOG_ERROR, "%s reach network [%s] not available on that platform.", function,
                    msdk_NetworkId_string(service));
        return nullptr;
    }
    if (network->connection == nullptr || !hasEntry(network->connection))
    {
        Common_LogT(kSocialTag, MSDK_LOG_WARNING, "%s network [%s] doesn't support: %s", function,
                    msdk_NetworkId_string(service), entry);
        return nullptr;
    }
    return network->connection;
}
} // namespace

msdk_SocialNetwork* FindSocialNetwork(msdk_Service service)
{
    const auto it = s_networkInterfaces.find(service);
    return it == s_networkInterfaces.end() ? nullptr : it->second;
}

void SocialConnection::ResetForTests()
{
    for (auto& entry : s_networkInterfaces)
        DestroySocialNetwork(entry.second);
    s_networkInterfaces.clear();
    g_socialConnectionInit = false;
    g_socialConnectionAutoconnected = false;
}
} // namespace MobileSDKAPI

using namespace MobileSDKAPI;

void MSDK_Internal_Social_Init()
{
    Common_Log(MSDK_LOG_DEBUG, "Enter MSDK_Internal_Social_Init()");
    if (g_socialConnectionInit.exchange(true))
    {
        Common_Log(MSDK_LOG_DEBUG, "MSDK_Internal_Social_Init already init");
        Common_Log(MSDK_LOG_DEBUG, "Leave MSDK_Internal_Social_Init");
        return;
    }
    Common_Log(MSDK_LOG_DEBUG, "MSDK_Internal_Social_Init First init");
    if (socialConnectionEnabled(MSDK_GAME_CENTER_ACTIVATION, MSDK_GAME_CENTER))
    {
        if (msdk_SocialNetwork* gameCenter = GameCenter_CreateInstance())
            s_networkInterfaces[MSDK_GAME_CENTER] = gameCenter;
    }
    if (socialConnectionEnabled(MSDK_SINA_WEIBO_ACTIVATION, MSDK_SINA_WEIBO))
    {
        if (msdk_SocialNetwork* weibo = SinaWeibo::CreateInstance())
            s_networkInterfaces[MSDK_SINA_WEIBO] = weibo;
    }
    if (msdk_SocialNetwork* facebook = Facebook_CreateInstance())
        s_networkInterfaces[MSDK_FACEBOOK] = facebook;
    Init::RegisterPauseFunction(&MSDK_Internal_Social_OnPause);
    Common_Log(MSDK_LOG_DEBUG, "Leave MSDK_Internal_Social_Init");
}

void MSDK_Internal_Social_OnPause()
{
    g_socialConnectionAutoconnected = false;
}

void SocialConnection_CallConnect(msdk_Service service)
{
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Enter SocialConnection_CallConnect(%d)", static_cast<int>(service));
    MSDK_Internal_Social_Init();
    if (msdk_ConnectionInterface* table =
            socialConnectionTable(service, "SocialConnection_CallConnect", "CallConnection",
                                  [](const msdk_ConnectionInterface* t) { return t->CallConnection != nullptr; }))
        UserProfileManager::Instance().CallConnect(table);
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Leave SocialConnection_CallConnect");
}

msdk_Status SocialConnection_StatusConnect(msdk_Service service)
{
    msdk_ConnectionInterface* table =
        socialConnectionTable(service, "SocialConnection_StatusConnect", "StatusConnection",
                              [](const msdk_ConnectionInterface* t) { return t->StatusConnection != nullptr; });
    return table ? UserProfileManager::Instance().StatusConnect(table) : MSDK_NOT_ALLOCATED;
}

msdk_Result SocialConnection_ResultConnect(msdk_Service service)
{
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Enter SocialConnection_ResultConnect(%s)", msdk_NetworkId_string(service));
    msdk_ConnectionInterface* table =
        socialConnectionTable(service, "SocialConnection_ResultConnect", "ResultConnection",
                              [](const msdk_ConnectionInterface* t) { return t->ResultConnection != nullptr; });
    const msdk_Result result = table ? UserProfileManager::Instance().ResultConnect(table) : MSDK_UNKNOW_ERROR;
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Leave SocialConnection_ResultConnect: %s", msdk_Result_string(result));
    return result;
}

void SocialConnection_ReleaseConnect(msdk_Service service)
{
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Enter SocialConnection::ReleaseRequest(%s)",
                msdk_NetworkId_string(service));
    if (msdk_ConnectionInterface* table =
            socialConnectionTable(service, "SocialConnection_ReleaseConnect", "ReleaseConnection",
                                  [](const msdk_ConnectionInterface* t) { return t->ReleaseConnection != nullptr; }))
        UserProfileManager::Instance().ReleaseConnect(table);
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Leave SocialConnection::ReleaseRequest");
}

void SocialConnection_CallAutoConnect()
{
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Enter SocialConnection_CallAutoConnect()");
    MSDK_Internal_Social_Init();
    UserProfileManager::Instance().CallAutoConnect(s_networkInterfaces);
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Leave SocialConnection_CallAutoConnect");
}

msdk_Status SocialConnection_StatusAutoConnect()
{
    const msdk_Status status = UserProfileManager::Instance().StatusAutoConnect();
    if (status == MSDK_ENDED)
        g_socialConnectionAutoconnected = true;
    return status;
}

void SocialConnection_ReleaseAutoConnect()
{
    for (auto& entry : s_networkInterfaces)
    {
        msdk_ConnectionInterface* table = entry.second->connection;
        if (table != nullptr && table->ReleaseAutoConnection != nullptr)
            UserProfileManager::Instance().ReleaseAutoConnect(table);
        else
            Common_LogT(kSocialTag, MSDK_LOG_WARNING,
                        "SocialConnection_ReleaseAutoConnect network [%s] doesn't support: ReleaseAutoConnection",
                        msdk_NetworkId_string(entry.first));
    }
}

bool SocialConnection_IsAutoConnected()
{
    return g_socialConnectionAutoconnected.load();
}

bool SocialConnection_IsConnected(msdk_Service service)
{
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr || network->connection == nullptr || network->connection->IsConnected == nullptr)
        return false;
    return network->connection->IsConnected();
}

msdk_UserInfo* SocialConnection_GetMyInfo(msdk_Service service)
{
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr || network->connection == nullptr || network->connection->GetMyInfo == nullptr)
        return nullptr;
    return network->connection->GetMyInfo();
}

void SocialConnection_Logout(msdk_Service service)
{
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Enter SocialConnection_Logout(%d)", static_cast<int>(service));
    msdk_SocialNetwork* network = FindSocialNetwork(service);
    if (network == nullptr)
        Common_LogT(kSocialTag, MSDK_LOG_ERROR, "SocialConnection_Logout network [%d] not available on that platform.",
                    static_cast<int>(service));
    else if (network->connection != nullptr && network->connection->Logout != nullptr)
        UserProfileManager::Instance().Logout(network->connection);
    Common_LogT(kSocialTag, MSDK_LOG_TRACE, "Leave SocialConnection_Logout(%d)", static_cast<int>(service));
}
